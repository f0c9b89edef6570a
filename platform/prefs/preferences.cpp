/*
 * Converts stored numbers to the type a caller asks for, maps types to their text names, and
 * checks values before a store accepts them. The getters read through the virtual get(), so they
 * convert alike for every store.
 */
#include "platform/prefs/preferences.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace platform {

int Preferences::getInt(std::string_view key, int absent) const {
  std::optional<Value> value = get(key);
  if (!value) return absent;
  // A stored float may lie outside the int range (or be infinite): hold it to the range
  // rather than let the conversion be undefined.
  double whole = std::trunc(value->number);
  // Truncation comes first, so -2.7 reads as -2, while 3e9 reads as 2147483647. NaN would pass
  // both comparisons, but checkStorable() refuses it.
  if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(whole);
}

// Large ints can lose precision here: 16777217 reads as 16777216.
float Preferences::getFloat(std::string_view key, float absent) const {
  std::optional<Value> value = get(key);
  return value ? static_cast<float>(value->number) : absent;
}

std::string_view typeName(Preferences::Type type) {
  return type == Preferences::Type::Int ? "int" : "float";
}

// The match is exact, so "Int" gives nullopt.
std::optional<Preferences::Type> parseTypeName(std::string_view name) {
  if (name == "int") return Preferences::Type::Int;
  if (name == "float") return Preferences::Type::Float;
  return std::nullopt;
}

void checkStorable(std::string_view key, Preferences::Value value) {
  auto refuse = [&](const char* why) {
    throw std::invalid_argument("preferences: cannot store key \"" + std::string(key) +
                                "\": " + why);
  };
  if (std::isnan(value.number)) refuse("the value is not a number");
  if (value.type == Preferences::Type::Int) {
    // Infinity equals its own truncation, so for an int the range test refuses it; a float may be
    // infinite.
    if (value.number != std::trunc(value.number)) refuse("an int value must be a whole number");
    if (value.number < std::numeric_limits<int>::min() ||
        value.number > std::numeric_limits<int>::max())
      refuse("the value is outside the int range");
  }
}

}  // namespace platform
