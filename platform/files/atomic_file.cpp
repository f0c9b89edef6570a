/*
 * Replaces a file through a temporary one: write, fsync, close and rename run in that order, and
 * the first failure skips the later steps, fills `error` and deletes the temporary. Writer and
 * cleanup build the temporary's name from the same prefix, so they must change together.
 */
#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

fs::path folderOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}
std::string newFilePrefix(const fs::path& target) {
  return "." + target.filename().string() + ".new-";
}

// Reads errno, so call it straight after the failing call.
std::string reason(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // write() may take only part of the bytes, so the loop goes on from `done`; a zero return
    // counts as failure rather than looping forever.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error) {
  const fs::path target(path);
  const fs::path folder = folderOf(target);
  // A name of our own beside the file: two writers never share one.
  std::string pattern = (folder / (newFilePrefix(target) + "XXXXXX")).string();
  // mkstemp overwrites the X's in place, so it needs a writable, null-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = reason("cannot make a new file beside it");
    return false;
  }
  const std::string fresh(name.data());
  bool ok = writeAll(fd, bytes);
  if (!ok) error = reason("cannot write");
  // Must precede the rename, or a power loss could leave the final name on unwritten data.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = reason("cannot bring it to the disk");
  }
  // Closes after a failure too, but keeps the earlier reason.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = reason("cannot close");
  }
  if (ok && std::rename(fresh.c_str(), path.c_str()) != 0) {
    ok = false;
    error = reason("cannot put it in place");
  }
  if (!ok) {
    ::unlink(fresh.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void removeAtomicLeftovers(const std::string& path) {
  const fs::path target(path);
  const std::string prefix = newFilePrefix(target);
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folderOf(target), error)) {
    const std::string name = entry.path().filename().string();
    // mkstemp fills in six characters: for "save.json" the prefix has 15, so only names of 21
    // match. A file still being written matches too, so no writer may be at work on `path`.
    if (name.rfind(prefix, 0) == 0 && name.size() == prefix.size() + 6)
      fs::remove(entry.path(), error);
  }
}

}  // namespace platform
