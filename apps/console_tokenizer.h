#pragma once
// Splitting one console line into words, and reading numbers out of them.
//
// Words are separated by spaces or tabs. A double-quoted stretch belongs to the word it touches
// and may hold spaces ("Win Panel", Canvas/"Win Panel"/Key1); inside quotes \" and \\ stand for
// a quote and a backslash.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Token {
  std::string text;     // quotes removed, escapes resolved
  size_t begin = 0;     // offset of the word's first character in the line
  size_t end = 0;       // offset just past its last character
  bool quoted = false;  // some of it was in quotes
};

// An unterminated quote or a bad escape; the message says where.
class TokenizeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// At most `limit` words; what follows them is left unread (the raw value of `set`).
std::vector<Token> tokenize(std::string_view line, size_t limit = SIZE_MAX);

// The whole word as a finite decimal number ("1.9", "-2", "1e3"); nothing for "abc", "1.9x",
// "", "nan" or "inf".
std::optional<double> parseNumber(std::string_view text);
// The whole word as a whole number within the int range ("8", "-3"; not "8.0" or "1e3").
std::optional<int> parseInt(std::string_view text);
// A whole number from 0 to 2^64-1 ("42"; not "-1" or "+1").
std::optional<uint64_t> parseUnsigned(std::string_view text);

}  // namespace app
