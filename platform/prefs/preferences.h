#pragma once
// The preferences store: typed values by text key, read as "absent reads as X". A write is
// durable when the call returns. Keys are exact byte strings (letter case counts). Main thread
// only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Preferences {
 public:
  enum class Type { Int, Float };
  struct Value {
    Type type = Type::Int;
    double number = 0;
  };

  virtual ~Preferences() = default;
  // The key's value and type; nullopt when it is not stored. The file store throws
  // std::runtime_error when the disk cannot be read (never for a missing key).
  virtual std::optional<Value> get(std::string_view key) const = 0;
  // Replaces the key's value and type in one step: a later read sees either the old value or
  // the new one, never a mix. Throws std::invalid_argument for a value the store cannot hold
  // (see checkStorable); the file store throws std::runtime_error when the disk refuses the
  // write, and then the previous value stays.
  virtual void set(std::string_view key, Value value) = 0;
  // Every key goes at once, or (the file store throws std::runtime_error) none does.
  virtual void clear() = 0;
  // Every stored key, in byte order.
  virtual std::vector<std::string> keys() const = 0;

  // An int key read as an int; a float stored under it is truncated towards zero (and held to
  // the int range).
  int getInt(std::string_view key, int absent = 0) const;
  float getFloat(std::string_view key, float absent = 0) const;
  void setInt(std::string_view key, int value) {
    set(key, {Type::Int, static_cast<double>(value)});
  }
  void setFloat(std::string_view key, float value) {
    set(key, {Type::Float, static_cast<double>(value)});
  }
  bool has(std::string_view key) const { return get(key).has_value(); }
};

// "int" or "float", as the console writes them.
std::string_view typeName(Preferences::Type type);
std::optional<Preferences::Type> parseTypeName(std::string_view name);

// Throws std::invalid_argument naming the key when `value` cannot be stored: an int that is not
// a whole number within the int range, or a float that is not a number (NaN). Both stores apply
// it, so a value either store accepts reads back the same from the other.
void checkStorable(std::string_view key, Preferences::Value value);

// For tests and throw-away runs: the same interface, nothing on disk.
std::unique_ptr<Preferences> makeMemoryPreferences();

// The file store (SQLite) at `file`; missing folders on the way are made. A file that cannot be
// read as a store (not a database, damaged, another schema) is moved aside to a new name next
// to it (never over an existing file), `notice` receives one line naming both, and a fresh store
// is made in its place; otherwise `notice` is left empty. Throws std::runtime_error naming the
// path when the folder or the file cannot be written, or the file is held by another program:
// in those cases nothing on disk is changed.
std::unique_ptr<Preferences> openFilePreferences(const std::string& file,
                                                 std::string* notice = nullptr);

}  // namespace platform
