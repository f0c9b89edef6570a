/*
 * Checks how a console line is cut into tokens and how single words are read as numbers. Tables of
 * cases drive both the splitting and the number checks, and a helper reduces tokens to their text
 * so that a whole line can be compared at once. Separate tests cover errors, the token limit with
 * its offsets, and 64-bit unsigned values.
 */
#include "apps/console_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drops the offsets and the quoted flag, so those need a test of their own.
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  for (const app::Token& t : app::tokenize(line)) out.push_back(t.text);
  return out;
}

struct SplitCase {
  const char* line;
  std::vector<std::string> words;
};

class TokenizerSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TokenizerSplit, SplitsWordsAndKeepsQuotedSpaces) {
  EXPECT_EQ(words(GetParam().line), GetParam().words) << GetParam().line;
}

// Quotes may open in the middle of a word: Canvas/"Win Panel"/Key1/2 stays one token and loses
// only its quotes. A blank line gives no token, but "" gives an empty one. A trailing \r is
// dropped like a space.
INSTANTIATE_TEST_SUITE_P(
    Lines, TokenizerSplit,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"   \t ", {}}, SplitCase{"scene", {"scene"}},
                      SplitCase{"  run   1.9  ", {"run", "1.9"}},
                      SplitCase{"press \"Play Button\"", {"press", "Play Button"}},
                      SplitCase{"inspect Canvas/\"Win Panel\"/Key1/2",
                                {"inspect", "Canvas/Win Panel/Key1/2"}},
                      SplitCase{R"(inspect "say \"hi\" \\o/")", {"inspect", R"(say "hi" \o/)"}},
                      SplitCase{"call X Y \"\"", {"call", "X", "Y", ""}},
                      SplitCase{"run 1.9\r", {"run", "1.9"}},
                      SplitCase{"prefs get Lévels", {"prefs", "get", "Lévels"}}));

TEST(Tokenizer, UnclosedQuoteOrBadEscapeIsAnErrorNamingTheColumn) {
  try {
    app::tokenize("press \"Play Button");
    FAIL() << "no error";
  } catch (const app::TokenizeError& e) {
    // Columns count from 1 and name the opening quote: "press " fills columns 1 to 6, so the quote
    // is at 7.
    EXPECT_NE(std::string(e.what()).find("column 7"), std::string::npos) << e.what();
  }
  EXPECT_THROW(app::tokenize(R"(press "a\nb")"), app::TokenizeError);
}

TEST(Tokenizer, LimitLeavesTheRestOfTheLineUnreadWithItsOffset) {
  std::string line = R"(set Label Text text "caf\u00e9" and more)";
  std::vector<app::Token> tokens = app::tokenize(line, 4);
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[3].text, "text");
  // Four tokens are set, Label, Text and text. The end offset lies just past the fourth, so the
  // rest starts with the space and keeps its quotes and escape as typed.
  EXPECT_EQ(line.substr(tokens[3].end), R"( "caf\u00e9" and more)");
  // Offsets count from 0, unlike the columns in errors: "set " takes 0 to 3.
  EXPECT_EQ(tokens[1].begin, 4u);
  EXPECT_FALSE(tokens[1].quoted);
}

struct NumberCase {
  const char* text;
  std::optional<double> number;
  std::optional<int> whole;
};

class TokenizerNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TokenizerNumbers, ReadsTheWholeWordOrNothing) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(app::parseNumber(c.text), c.number) << c.text;
  EXPECT_EQ(app::parseInt(c.text), c.whole) << c.text;
}

// 2147483648 is one past the largest int, so it reads as a double only. The lowest int is written
// as -2147483647 - 1 because 2147483648 does not itself fit an int.
INSTANTIATE_TEST_SUITE_P(
    Words, TokenizerNumbers,
    ::testing::Values(NumberCase{"1.9", 1.9, std::nullopt}, NumberCase{"8", 8.0, 8},
                      NumberCase{"-2", -2.0, -2}, NumberCase{"+3", 3.0, 3},
                      NumberCase{"1e3", 1000.0, std::nullopt}, NumberCase{"0.5", 0.5, std::nullopt},
                      NumberCase{"", std::nullopt, std::nullopt},
                      NumberCase{"abc", std::nullopt, std::nullopt},
                      NumberCase{"1.9x", std::nullopt, std::nullopt},
                      NumberCase{"+-3", std::nullopt, std::nullopt},
                      NumberCase{"nan", std::nullopt, std::nullopt},
                      NumberCase{"inf", std::nullopt, std::nullopt},
                      NumberCase{"1e999", std::nullopt, std::nullopt},
                      NumberCase{"2147483648", 2147483648.0, std::nullopt},
                      NumberCase{"-2147483648", -2147483648.0, -2147483647 - 1}));

TEST(Tokenizer, UnsignedTakesTheFullSixtyFourBitRangeOnly) {
  EXPECT_EQ(app::parseUnsigned("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(app::parseUnsigned("0"), 0u);
  // One past the maximum must give nothing rather than wrap round to 0.
  EXPECT_EQ(app::parseUnsigned("18446744073709551616"), std::nullopt);
  EXPECT_EQ(app::parseUnsigned("-1"), std::nullopt);
  EXPECT_EQ(app::parseUnsigned("1.0"), std::nullopt);
}

}  // namespace
