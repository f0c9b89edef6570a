/*
 * Gives the store tests a folder that lives as long as its TempDir, raw bytes in and out of files,
 * and two ways into a store: through the preferences code, or through SQLite directly.
 * openWithoutNotice and runSql report through gtest, so a failure marks the running test but does
 * not end the calling function.
 */
#include "platform/store_files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace store_test {

TempDir::TempDir() {
  // mkdtemp fills in the X's in place, so it needs this writable buffer, which afterwards holds
  // the real name.
  std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> folderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::unique_ptr<platform::Preferences> openWithoutNotice(const fs::path& file) {
  // Starting non-empty makes the check fail too if opening never writes the notice.
  std::string notice = "unset";
  auto store = platform::openFilePreferences(file.string(), &notice);
  EXPECT_EQ(notice, "") << "a readable store must open quietly";
  return store;
}

std::string openErrorOf(const fs::path& file) {
  try {
    platform::openFilePreferences(file.string());
    return "opened";
  } catch (const std::runtime_error& error) {
    return error.what();
  }
}

void runSql(const fs::path& file, const std::string& sql, bool leaveLog) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  if (leaveLog) {
    // Otherwise closing the last connection would checkpoint the log and delete it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // Copied before sqlite3_free releases the text.
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

}  // namespace store_test
