#include "platform/prefs/set_aside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  return fs::path(file.native() + suffix);
}

bool nameTaken(const fs::path& path) {
  std::error_code ignored;
  return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

// Renames only when `to` does not exist; false (errno EEXIST) when it does.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot rename without replacing: a hard link fails on an existing name.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Moves `file` (and with `sideFiles` its SQLite side files) to "<file><label><time>", or that
// name with "-2", "-3"... when it is taken.
fs::path moveAside(const fs::path& file, const std::string& label, bool sideFiles) {
  const std::string base = file.native() + label + timestamp();
  for (int attempt = 1; attempt < 1000; ++attempt) {
    fs::path target =
        attempt == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
    // The whole family of names must be free, so that no side file lands on an old one.
    bool taken = nameTaken(target);
    for (const char* suffix : kSideSuffixes) taken = taken || nameTaken(withSuffix(target, suffix));
    if (taken) continue;
    if (!renameNoReplace(file, target)) {
      if (errno == EEXIST) continue;  // taken between the look and the move
      throw std::runtime_error("preferences: cannot move \"" + file.string() + "\" aside to \"" +
                               target.string() + "\": " + std::strerror(errno));
    }
    for (const char* suffix : kSideSuffixes) {
      fs::path side = withSuffix(file, suffix);
      // A side file left behind would be read as part of the fresh store: it must go too.
      if (sideFiles && nameTaken(side) && !renameNoReplace(side, withSuffix(target, suffix)))
        throw std::runtime_error("preferences: moved \"" + file.string() + "\" to \"" +
                                 target.string() + "\" but cannot move \"" + side.string() +
                                 "\" after it: " + std::strerror(errno));
    }
    syncFolder(file.parent_path());
    return target;
  }
  throw std::runtime_error("preferences: no free name to move \"" + file.string() + "\" aside");
}

}  // namespace

fs::path setAside(const fs::path& file) {
  return moveAside(file, ".corrupt-", true);
}

fs::path setAsideStrayLog(const fs::path& log) {
  return moveAside(log, ".stray-", false);
}

void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace platform
