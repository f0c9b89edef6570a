/*
 * Turns a float into the double that its shortest decimal text reads as, and applies that in place
 * throughout a JSON answer.
 */
#include "apps/json_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {

double shortestFloat(float value) {
  if (!std::isfinite(value)) return value;
  char text[32];
#if defined(__cpp_lib_to_chars)
  // to_chars writes no terminator, so one byte is kept back for it.
  auto result = std::to_chars(text, text + sizeof text - 1, value);
  *result.ptr = '\0';
#else
  // Without floating-point to_chars (libc++): the fewest significant digits that read back as
  // the same float.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
#endif
  return std::strtod(text, nullptr);
}

void tidyNumbers(Answer& json) {
  if (json.is_number_float()) {
    double wide = json.get<double>();
    float narrow = static_cast<float>(wide);
    // A double such as 0.1, which a float cannot hold exactly, fails this test and keeps its
    // value.
    if (static_cast<double>(narrow) == wide) json = shortestFloat(narrow);
    return;
  }
  if (json.is_structured())
    for (auto& element : json) tidyNumbers(element);
}

}  // namespace app
