/*
 * Makes file and folder changes that first ask one process-wide hook, whose non-zero answer stands
 * in for the system's error. A durable write fills a temporary OwnWork file, syncs it, renames it
 * over the destination and syncs the folder, in that order. Each OwnWork keeps a descriptor with
 * an exclusive flock until its destructor closes it. The leftover sweep tries the same lock to
 * tell abandoned work from work in use.
 */
#include "platform/prefs/disk_calls.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform::disk {
namespace {

namespace fs = std::filesystem;

FaultHook& hook() {
  static FaultHook installed;
  return installed;
}

constexpr const char* kLeftoverPrefix = ".prefs-";
constexpr const char* kSideSuffixes[] = {"-journal", "-wal", "-shm"};

bool isSideFile(const std::string& name) {
  for (const char* suffix : kSideSuffixes)
    if (name.ends_with(suffix)) return true;
  return false;
}

// Side files stand beside the path rather than under it, so removing the tree alone would leave
// them behind.
void removeWithSideFiles(const fs::path& path) {
  removeTree(path);
  for (const char* suffix : kSideSuffixes) removeFile(fs::path(path.native() + suffix));
}

}  // namespace

void setFaultHook(FaultHook installed) {
  hook() = std::move(installed);
}

int faultBefore(const char* call, const std::string& path) {
  return hook() ? hook()(call, path) : 0;
}

bool renameNoReplace(const fs::path& from, const fs::path& to) {
  if (int fault = faultBefore("rename", from.string())) {
    errno = fault;
    return false;
  }
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only these two errors lead on to the hard link; any other, such as EEXIST, is the final answer
  // and stays in errno for the caller.
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // The file system cannot rename without replacing: a hard link fails on an existing name.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
#ifdef __EMSCRIPTEN__
  // The browser's file systems have no hard links either, and the page is their one writer: a
  // look before the rename is enough.
  std::error_code error;
  if (errno != EEXIST && fs::symlink_status(to, error).type() == fs::file_type::not_found)
    return ::rename(from.c_str(), to.c_str()) == 0;
  errno = EEXIST;
#endif
  return false;
}

bool removeFile(const fs::path& path) {
  std::error_code error;
  // The status is taken without following links, so a dangling link still counts as present and
  // gets removed.
  if (fs::symlink_status(path, error).type() == fs::file_type::not_found) return true;
  if (int fault = faultBefore("remove", path.string())) {
    errno = fault;
    return false;
  }
  // A file that vanished since the look above makes remove return false with no error, which still
  // counts as success.
  return fs::remove(path, error) || !error;
}

void removeTree(const fs::path& path) {
  std::error_code error;
  if (fs::symlink_status(path, error).type() == fs::file_type::not_found) return;
  if (faultBefore("remove", path.string()) != 0) return;
  fs::remove_all(path, error);
}

void syncFolder(const fs::path& folder) {
  // The parent path of a bare file name is empty, and open would refuse an empty name.
  const fs::path name = folder.empty() ? fs::path(".") : folder;
  if (faultBefore("sync", name.string()) != 0) return;
  int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void writeDurably(const fs::path& file, const std::string& bytes) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  OwnWork temp(folder, "note", OwnWork::Kind::File);
  auto refuse = [&](int error) {
    return std::runtime_error("preferences: cannot write \"" + file.string() +
                              "\": " + describeError(error));
  };
  // This is a second open of the file: closing it leaves the flock on temp's own descriptor in
  // force.
  int fd = ::open(temp.path().c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) throw refuse(errno);
  size_t done = 0;
  // A write may take fewer bytes than asked: if 4 of 10 go out, the next call sends 6 from offset
  // 4.
  while (done < bytes.size()) {
    int fault = faultBefore("write", temp.path().string());
    ssize_t wrote = fault ? -1 : ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) {
      // Saved before close, which may overwrite errno.
      int error = fault ? fault : errno;
      if (error == EINTR) continue;
      ::close(fd);
      throw refuse(error);
    }
    done += static_cast<size_t>(wrote);
  }
  // The contents must reach the disk before the rename, or a power loss could leave the final name
  // on incomplete data.
  int fault = faultBefore("sync", temp.path().string());
  if (fault || ::fsync(fd) != 0) {
    int error = fault ? fault : errno;
    ::close(fd);
    throw refuse(error);
  }
  ::close(fd);
  fault = faultBefore("rename", temp.path().string());
  if (fault || ::rename(temp.path().c_str(), file.c_str()) != 0)
    throw refuse(fault ? fault : errno);
  temp.keep();
  syncFolder(folder);
}

std::error_code copyFile(const fs::path& from, const fs::path& to) {
  if (int fault = faultBefore("copy", to.string())) return {fault, std::generic_category()};
  std::error_code error;
  fs::copy_file(from, to, error);
  return error;
}

OwnWork::OwnWork(const fs::path& folder, const std::string& kind, Kind what)
    : folder_(what == Kind::Folder) {
  // The X's are overwritten in place, so pattern holds the real name afterwards.
  std::string pattern = (folder / (kLeftoverPrefix + kind + "-XXXXXX")).string();
  int fault = faultBefore(folder_ ? "mkdir" : "create", pattern);
  bool made = false;
  if (!fault) {
    if (folder_) {
      made = ::mkdtemp(pattern.data()) != nullptr;
      if (made) fd_ = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } else {
      fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
      made = fd_ >= 0;
    }
  }
  if (!made || fd_ < 0) {
    const int error = fault ? fault : errno;
    // Reached with made true only when a new folder could not be opened, so rmdir fits: the folder
    // is still empty.
    if (made) ::rmdir(pattern.c_str());
    throw std::runtime_error("preferences: the folder \"" + folder.string() +
                             "\" cannot be written: " + describeError(error));
  }
  // Held while this start lives: a later start's removeLeftovers passes it by.
  ::flock(fd_, LOCK_EX);
  path_ = pattern;
}

OwnWork::~OwnWork() {
  // Removal comes before the close, so the lock is held until the work is gone.
  if (!kept_) {
    if (folder_)
      removeTree(path_);
    else
      removeWithSideFiles(path_);
  }
  ::close(fd_);
}

void removeLeftovers(const fs::path& folder) {
  std::error_code error;
  // Paths are gathered first so that nothing is deleted while the folder is being iterated.
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(kLeftoverPrefix, 0) == 0) found.push_back(entry.path());
  }
  for (const fs::path& path : found) {
    const std::string name = path.filename().string();
    // Side files carry no lock of their own, so the base name decides: ".prefs-new-Ab12Cd-wal" is
    // kept while ".prefs-new-Ab12Cd" exists.
    if (isSideFile(name)) {
      // A side file goes with its own file; alone, it is left from one that is gone.
      const std::string base = name.substr(0, name.rfind('-'));
      if (fs::symlink_status(folder / base, error).type() == fs::file_type::not_found)
        removeFile(path);
      continue;
    }
    const bool isFolder = fs::is_directory(fs::symlink_status(path, error));
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (isFolder ? O_DIRECTORY : 0));
    if (fd < 0) continue;
    // Without LOCK_NB this would wait for a living owner to finish; here a held lock just means
    // the path is skipped.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) removeWithSideFiles(path);
    ::close(fd);
  }
}

std::string describeError(int error) {
  if (error == ENOSPC || error == EDQUOT) return "the disk is full";
  return std::strerror(error);
}

}  // namespace platform::disk
