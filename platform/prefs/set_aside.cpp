/*
 * Renames store files to unused, time-stamped names in the same folder, so that a fresh store can
 * be made under the old name. A name is chosen first by probing the disk, then the renames are
 * made one by one, and the folder is synced after the last. A failed rename throws at once and
 * leaves the earlier ones in place.
 */
#include "platform/prefs/set_aside.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>

#include "platform/prefs/disk_calls.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  return fs::path(file.native() + suffix);
}

// Looks at the link itself, so a dangling symbolic link counts as taken. A path that cannot be
// examined also counts as taken, since its type is then not not_found.
bool nameTaken(const fs::path& path) {
  std::error_code ignored;
  return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// "<file><label><time>", or with "-2", "-3"... when it or one of its side-file names is taken.
fs::path freeName(const fs::path& file, const std::string& label) {
  const std::string base = file.native() + label + timestamp();
  // The plain name is tried first, then "-2" up to "-999", before giving up.
  for (int attempt = 1; attempt < 1000; ++attempt) {
    fs::path target =
        attempt == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
    bool taken = nameTaken(target);
    // The side names must be free as well, because moveFamily() renames the side files to this
    // target plus the same suffixes.
    for (const char* suffix : kSideSuffixes) taken = taken || nameTaken(withSuffix(target, suffix));
    if (!taken) return target;
  }
  throw std::runtime_error("preferences: no free name to move \"" + file.string() + "\" aside");
}

void moveOne(const fs::path& from, const fs::path& to) {
  if (!disk::renameNoReplace(from, to))
    throw std::runtime_error("preferences: cannot move \"" + from.string() + "\" aside to \"" +
                             to.string() + "\": " + std::strerror(errno));
}

}  // namespace

fs::path asideName(const fs::path& file) {
  return freeName(file, ".corrupt-");
}

void moveFamily(const fs::path& file, const fs::path& target) {
  // A missing main file is passed by, so a move that was interrupted can be resumed with the same
  // target.
  if (nameTaken(file)) moveOne(file, target);
  for (const char* suffix : kSideSuffixes) {
    // A side file left behind would be read as part of the fresh store: it must go too.
    const fs::path side = withSuffix(file, suffix);
    if (nameTaken(side)) moveOne(side, withSuffix(target, suffix));
  }
  disk::syncFolder(file.parent_path());
}

fs::path setAsideStrayLog(const fs::path& log) {
  // The label follows the log's full name: "prefs-wal" becomes "prefs-wal.stray-" and the time.
  const fs::path target = freeName(log, ".stray-");
  moveOne(log, target);
  disk::syncFolder(log.parent_path());
  return target;
}

}  // namespace platform
