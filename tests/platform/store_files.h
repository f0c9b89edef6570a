#pragma once
// Files for the preferences store's tests: a folder of one test's own, bytes in and out, and
// SQLite run on a store file as another program would.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/preferences.h"

namespace store_test {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

std::string readBytes(const fs::path& file);
void writeBytes(const fs::path& file, const std::string& bytes);
// The names in the folder, sorted.
std::vector<std::string> folderEntries(const fs::path& folder);

// Opens the store and expects no notice (a test failure otherwise).
std::unique_ptr<platform::Preferences> openWithoutNotice(const fs::path& file);

// What opening the store throws ("opened" when it opens).
std::string openErrorOf(const fs::path& file);

// Runs SQL on the file with SQLite itself (a test failure when it fails). `leaveLog`: the
// changes stay in a WAL log beside the file, as a store of an earlier version, kept in WAL
// mode, holds them after a kill.
void runSql(const fs::path& file, const std::string& sql, bool leaveLog = false);

}  // namespace store_test
