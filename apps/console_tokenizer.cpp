/*
 * Cuts a console line into words and converts single words to numbers. Malformed quoting throws
 * TokenizeError, whereas text that is not wholly a number yields nullopt, so the caller words that
 * failure. No state is kept between calls.
 */
#include "apps/console_tokenizer.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace app {

namespace {
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// from_chars takes no leading '+'; accept one as people write it ("+3"), but not "+-3".
bool stripPlus(std::string_view& text) {
  if (text.empty()) return false;
  if (text.front() != '+') return true;
  text.remove_prefix(1);
  return !text.empty() && text.front() != '-' && text.front() != '+';
}
}  // namespace

std::vector<Token> tokenize(std::string_view line, size_t limit) {
  std::vector<Token> tokens;
  size_t i = 0;
  // The limit is tested between words, so the last one is always read whole and its end offset
  // shows where the unread rest begins.
  while (i < line.size() && tokens.size() < limit) {
    if (isSpace(line[i])) {
      ++i;
      continue;
    }
    Token token;
    token.begin = i;
    // Quotes open and close within a word: a "b c" gives a at 0 to 1, then the text b c at 2 to 7,
    // offsets counting the quotes.
    while (i < line.size() && !isSpace(line[i])) {
      if (line[i] != '"') {
        token.text += line[i++];
        continue;
      }
      const size_t open = i++;
      token.quoted = true;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // Here i is already one past the backslash, which makes it the backslash's column
          // counted from 1.
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\'))
            throw TokenizeError("bad escape at column " + std::to_string(i) +
                                R"( (only \" and \\ are allowed inside quotes))");
          c = line[i++];
        }
        token.text += c;
      }
      if (!closed)
        throw TokenizeError("the quote opened at column " + std::to_string(open + 1) +
                            " is not closed");
    }
    token.end = i;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::optional<double> parseNumber(std::string_view text) {
  if (!stripPlus(text)) return std::nullopt;
  double value = 0;
#if defined(__cpp_lib_to_chars)
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // from_chars stops at the first character it cannot use, so "1.9x" is caught by the end test; it
  // does accept "inf" and "nan", hence isfinite.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
#else
  // A standard library without from_chars for floating point (libc++): strtod reads the same
  // decimal text once the characters are those of a plain decimal number; the game never sets a
  // locale, so the point is '.'.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos ||
      text.front() == '+' || (text.size() > 1 && text[0] == '-' && text[1] == '+'))
    return std::nullopt;
  // strtod needs a terminating null, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  // strtod leaves errno alone on success, so an old ERANGE would reject a good number.
  errno = 0;
  value = std::strtod(copy.c_str(), &end);
  if (errno == ERANGE || end != copy.c_str() + copy.size() || !std::isfinite(value))
    return std::nullopt;
#endif
  return value;
}

std::optional<int> parseInt(std::string_view text) {
  if (!stripPlus(text)) return std::nullopt;
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<uint64_t> parseUnsigned(std::string_view text) {
  uint64_t value = 0;
  // Without stripPlus "+1" fails here, and from_chars takes no minus for unsigned types.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace app
