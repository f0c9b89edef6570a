/*
 * Puts the checks, the transaction nesting and the commit notice around the virtual operations
 * that each store supplies. A change is checked first, then handed to the store, and only a change
 * made at depth 0 is announced straight away. Inside a Transaction the announcement waits for the
 * outermost commit(). Transaction objects share depth_ and abandoned_ through the Preferences they
 * refer to, so nested scopes act as one unit.
 */
#include "platform/prefs/preferences.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace platform {

// An exception from the check or from write() skips committed(), so the listener never hears of a
// value that was not stored.
void Preferences::set(std::string_view key, Value value) {
  checkStorable(key, value);
  write(key, value);
  if (depth_ == 0) committed();
}

void Preferences::setRecord(int stage, StageRecord record) {
  // The finite test is needed beside the comparison: NaN < 0 is false, so NaN would pass the
  // second test alone.
  if (!std::isfinite(record.bestTime) || record.bestTime < 0)
    throw std::invalid_argument("preferences: cannot store the record of stage " +
                                std::to_string(stage) + ": the time is not a number of seconds");
  if (record.bestPlace < 1)
    throw std::invalid_argument("preferences: cannot store the record of stage " +
                                std::to_string(stage) + ": the place is below 1");
  writeRecord(stage, record);
  if (depth_ == 0) committed();
}

void Preferences::clear() {
  eraseAll();
  if (depth_ == 0) committed();
}

void Preferences::committed() {
  afterCommit();
  if (commitListener_) commitListener_();
}

Preferences::Transaction::Transaction(Preferences& prefs) : prefs_(prefs) {
  // Only the outermost scope opens a store transaction. The depth is raised afterwards: if
  // beginTransaction() throws, the destructor does not run and the depth must still be 0.
  if (prefs_.depth_ == 0) {
    prefs_.beginTransaction();
    prefs_.abandoned_ = false;
  }
  ++prefs_.depth_;
}

Preferences::Transaction::~Transaction() {
  if (done_) return;
  // An inner scope cannot undo its own writes alone, so it marks the whole transaction, and the
  // outermost commit() then rolls back and throws.
  if (--prefs_.depth_ > 0) {
    prefs_.abandoned_ = true;
    return;
  }
  try {
    prefs_.rollbackTransaction();
  } catch (...) {
    // The store undoes an open transaction by itself when it cannot: nothing was committed.
  }
}

void Preferences::Transaction::commit() {
  if (done_) throw std::logic_error("preferences: a transaction was committed twice");
  // Set before anything below can throw, so that the destructor does not lower the depth a second
  // time.
  done_ = true;
  // With two nested scopes the depth is 2: the inner commit() lowers it to 1 and returns, the
  // outer one reaches 0 and goes on.
  if (--prefs_.depth_ > 0) return;
  if (prefs_.abandoned_) {
    prefs_.rollbackTransaction();
    throw std::logic_error("preferences: a change inside the transaction was given up");
  }
  prefs_.commitTransaction();
  prefs_.committed();
}

int Preferences::getInt(std::string_view key, int absent) const {
  std::optional<Value> value = get(key);
  if (!value) return absent;
  // A stored float may lie outside the int range (or be infinite): hold it to the range
  // rather than let the conversion be undefined.
  double whole = std::trunc(value->number);
  // The limits are tested before the cast: 3e9 gives 2147483647, and -2.7, already truncated,
  // gives -2.
  if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(whole);
}

// Ints are read too, but a float holds only 24 significant bits: a stored 16777217 comes back as
// 16777216.
float Preferences::getFloat(std::string_view key, float absent) const {
  std::optional<Value> value = get(key);
  return value ? static_cast<float>(value->number) : absent;
}

std::string_view typeName(Preferences::Type type) {
  return type == Preferences::Type::Int ? "int" : "float";
}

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
    // Infinity equals its own truncation and passes this test; for an int the range test below
    // refuses it, while a float may be infinite.
    if (value.number != std::trunc(value.number)) refuse("an int value must be a whole number");
    if (value.number < std::numeric_limits<int>::min() ||
        value.number > std::numeric_limits<int>::max())
      refuse("the value is outside the int range");
  }
}

}  // namespace platform
