#pragma once
// The file store on SQLite. Internal to the preferences folder: everyone else reaches it as a
// Preferences through openFilePreferences.
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/prefs/preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqlitePreferences final : public Preferences {
 public:
  // The file exists but is not a store this program can read; nothing was written to it.
  struct Unreadable {
    std::string reason;
  };
  using OpenResult = std::variant<std::unique_ptr<SqlitePreferences>, Unreadable>;

  // Opens the store at `file`. `makeSchema`: a missing or empty file becomes a fresh store (the
  // schema is written into it); otherwise such a file is Unreadable. Throws std::runtime_error
  // naming the file for every failure other than Unreadable: the file cannot be opened or
  // written, it is held by another program, the disk fails.
  static OpenResult open(const std::string& file, bool makeSchema);

  using Rows = std::vector<std::pair<std::string, Value>>;
  struct CheckResult {
    std::optional<std::string> damage;  // why the file cannot be used as a store
    Rows rows;                          // its values, when they could be read safely
    bool rowsSafe = false;
    std::vector<std::pair<int, StageRecord>> records;  // its records, likewise
  };
  // Checks a copy of a store file (with its side files beside it under the same name) in a
  // folder of the program's own: that it is this program's store, whole, sound, and takes a
  // write. Changes the copy. Throws std::runtime_error for a disk failure.
  static CheckResult check(const std::string& copy);

  // True when `file` is a database that keeps a rollback journal: a WAL log beside it is not
  // its own (this version's stores keep none).
  static bool keepsNoLog(const std::string& file);

  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  std::optional<Value> get(std::string_view key) const override;
  std::vector<std::string> keys() const override;
  std::optional<StageRecord> record(int stage) const override;
  std::vector<std::pair<int, StageRecord>> records() const override;

 protected:
  void write(std::string_view key, Value value) override;
  void eraseAll() override;
  void writeRecord(int stage, StageRecord record) override;
  void beginTransaction() override;
  void commitTransaction() override;
  void rollbackTransaction() override;
  void afterCommit() override;

 private:
  SqlitePreferences(sqlite3* db, std::string file);
  sqlite3_stmt* prepare(const char* sql) const;
  std::string whyNot() const;
  [[noreturn]] void fail(const std::string& what) const;
  void requireOpenTransaction() const;

  sqlite3* db_;
  std::string file_;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  sqlite3_stmt* keys_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* getRecord_ = nullptr;
  sqlite3_stmt* setRecord_ = nullptr;
  sqlite3_stmt* records_ = nullptr;
};

}  // namespace platform
