#pragma once
// Numbers in console answers. Game values are floats; widened to double they print as
// 1.899999976158142, so every number that is exactly a float is written as that float's
// shortest form (1.9) instead.
#include <nlohmann/json.hpp>

namespace app {

using Answer = nlohmann::ordered_json;  // keys keep the order they were set in

// The float's shortest decimal form, as a double.
double shortestFloat(float value);
// Rewrites, in place and at every depth, each floating-point number that is exactly a float.
void tidyNumbers(Answer& json);

}  // namespace app
