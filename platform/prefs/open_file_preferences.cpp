// Opening the file store: make sure the folder takes writes, open the store, and when the file
// is not a readable store, set it aside and start a fresh one.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/prefs/preferences.h"
#include "platform/prefs/set_aside.h"
#include "platform/prefs/sqlite_preferences.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Creates the folder if needed and proves that a file can be made in it. Permission bits alone
// would not tell (they do not bind every user, and a read-only mount ignores them).
void requireWritableFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error)
    throw std::runtime_error("preferences: cannot create the folder \"" + folder.string() +
                             "\": " + error.message());
  std::string probe = (folder / ".prefs-write-test-XXXXXX").string();
  int fd = ::mkstemp(probe.data());
  if (fd < 0)
    throw std::runtime_error("preferences: the folder \"" + folder.string() +
                             "\" cannot be written: " + std::strerror(errno));
  ::close(fd);
  ::unlink(probe.c_str());
}

// The notice is one line whatever SQLite's report or the path holds.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

std::unique_ptr<Preferences> openFilePreferences(const std::string& file, std::string* notice) {
  if (notice) notice->clear();
  if (file.empty()) throw std::runtime_error("preferences: no store file was given");
  const fs::path path(file);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  requireWritableFolder(folder);

  std::error_code error;
  fs::file_status status = fs::status(path, error);
  if (fs::exists(status) && !fs::is_regular_file(status))
    throw std::runtime_error("preferences: the store path \"" + file + "\" is not a file");
  const bool existed = fs::exists(status);

  SqlitePreferences::OpenResult opened = SqlitePreferences::open(file);
  bool setAsideDone = false;
  if (auto* unreadable = std::get_if<SqlitePreferences::Unreadable>(&opened)) {
    std::string reason = unreadable->reason;
    fs::path aside = setAside(path);
    opened = SqlitePreferences::open(file);
    if (std::holds_alternative<SqlitePreferences::Unreadable>(opened))
      throw std::runtime_error("preferences: cannot make a fresh store at \"" + file + "\"");
    setAsideDone = true;
    if (notice)
      *notice =
          oneLine("preferences: the store \"" + file + "\" could not be read (" + reason +
                  "); it was moved to \"" + aside.string() + "\" and a fresh store was started");
  }
  // A new store file is not durable before its folder entry is.
  if (!existed || setAsideDone) syncFolder(folder);
  return std::move(std::get<std::unique_ptr<SqlitePreferences>>(opened));
}

}  // namespace platform
