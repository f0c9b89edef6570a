/*
 * Shortens floats that were widened to double by printing each in its shortest round-trip form and
 * reading that text back.
 */
#include "apps/json_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {

double shortestFloat(float value) {
  if (!std::isfinite(value)) return value;
  char text[32];
  // One byte is held back for the terminator that strtod needs.
  auto result = std::to_chars(text, text + sizeof text - 1, value);
  *result.ptr = '\0';
  return std::strtod(text, nullptr);
}

void tidyNumbers(Answer& json) {
  if (json.is_number_float()) {
    double wide = json.get<double>();
    float narrow = static_cast<float>(wide);
    // A double that changes when narrowed was not a float and keeps its digits.
    if (static_cast<double>(narrow) == wide) json = shortestFloat(narrow);
    return;
  }
  if (json.is_structured())
    for (auto& element : json) tidyNumbers(element);
}

}  // namespace app
