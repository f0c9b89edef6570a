#pragma once
// A fault-injecting layer under the preferences store for tests: SQLite's file calls go through a
// file layer (VFS) of our own that asks the store's fault hook before every change to the disk,
// as the store's own calls outside SQLite do. With it a test stops a program dead at the n-th
// change (a kill drill), or makes the disk full.
//
// Header-only: included by one test file of each test program that uses it.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <new>
#include <string>

#include "platform/prefs/disk_calls.h"

namespace faulty_disk {

namespace detail {

struct File {
  sqlite3_file base;  // first, as SQLite requires
  sqlite3_file* real;
  std::string path;
};

inline sqlite3_vfs*& realVfs() {
  static sqlite3_vfs* vfs = nullptr;
  return vfs;
}

inline int fault(const char* call, const std::string& path, int code) {
  int error = platform::disk::faultBefore(call, path);
  if (error == 0) return SQLITE_OK;
  return error == ENOSPC ? SQLITE_FULL : code;
}

inline File* of(sqlite3_file* file) {
  return reinterpret_cast<File*>(file);
}

inline int close(sqlite3_file* f) {
  int rc = of(f)->real->pMethods ? of(f)->real->pMethods->xClose(of(f)->real) : SQLITE_OK;
  sqlite3_free(of(f)->real);
  of(f)->path.~basic_string();
  return rc;
}
inline int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  return of(f)->real->pMethods->xRead(of(f)->real, data, amount, offset);
}
inline int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  if (int rc = fault("write", of(f)->path, SQLITE_IOERR_WRITE)) return rc;
  return of(f)->real->pMethods->xWrite(of(f)->real, data, amount, offset);
}
inline int truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (int rc = fault("truncate", of(f)->path, SQLITE_IOERR_TRUNCATE)) return rc;
  return of(f)->real->pMethods->xTruncate(of(f)->real, size);
}
inline int sync(sqlite3_file* f, int flags) {
  if (int rc = fault("sync", of(f)->path, SQLITE_IOERR_FSYNC)) return rc;
  return of(f)->real->pMethods->xSync(of(f)->real, flags);
}
inline int fileSize(sqlite3_file* f, sqlite3_int64* size) {
  return of(f)->real->pMethods->xFileSize(of(f)->real, size);
}
inline int lock(sqlite3_file* f, int level) {
  return of(f)->real->pMethods->xLock(of(f)->real, level);
}
inline int unlock(sqlite3_file* f, int level) {
  return of(f)->real->pMethods->xUnlock(of(f)->real, level);
}
inline int checkReservedLock(sqlite3_file* f, int* out) {
  return of(f)->real->pMethods->xCheckReservedLock(of(f)->real, out);
}
inline int fileControl(sqlite3_file* f, int op, void* arg) {
  return of(f)->real->pMethods->xFileControl(of(f)->real, op, arg);
}
inline int sectorSize(sqlite3_file* f) {
  return of(f)->real->pMethods->xSectorSize(of(f)->real);
}
inline int deviceCharacteristics(sqlite3_file* f) {
  return of(f)->real->pMethods->xDeviceCharacteristics(of(f)->real);
}
inline int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return of(f)->real->pMethods->xShmMap(of(f)->real, page, size, extend, out);
}
inline int shmLock(sqlite3_file* f, int offset, int n, int flags) {
  return of(f)->real->pMethods->xShmLock(of(f)->real, offset, n, flags);
}
inline void shmBarrier(sqlite3_file* f) {
  of(f)->real->pMethods->xShmBarrier(of(f)->real);
}
inline int shmUnmap(sqlite3_file* f, int deleteFlag) {
  return of(f)->real->pMethods->xShmUnmap(of(f)->real, deleteFlag);
}

inline const sqlite3_io_methods& methods() {
  static const sqlite3_io_methods table = {2,
                                           close,
                                           read,
                                           write,
                                           truncate,
                                           sync,
                                           fileSize,
                                           lock,
                                           unlock,
                                           checkReservedLock,
                                           fileControl,
                                           sectorSize,
                                           deviceCharacteristics,
                                           shmMap,
                                           shmLock,
                                           shmBarrier,
                                           shmUnmap,
                                           nullptr,
                                           nullptr};
  return table;
}

inline int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = of(f);
  file->base.pMethods = nullptr;
  sqlite3_vfs* real = realVfs();
  file->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
  if (!file->real) return SQLITE_NOMEM;
  new (&file->path) std::string(name ? name : "");
  if (flags & SQLITE_OPEN_CREATE) {
    if (int rc = fault("create", file->path, SQLITE_CANTOPEN)) {
      sqlite3_free(file->real);
      file->path.~basic_string();
      return rc;
    }
  }
  int rc = real->xOpen(real, name, file->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    if (file->real->pMethods) file->real->pMethods->xClose(file->real);
    sqlite3_free(file->real);
    file->path.~basic_string();
    return rc;
  }
  file->base.pMethods = &methods();
  return SQLITE_OK;
}

inline int remove(sqlite3_vfs*, const char* name, int syncDir) {
  if (int rc = fault("remove", name, SQLITE_IOERR_DELETE)) return rc;
  return realVfs()->xDelete(realVfs(), name, syncDir);
}
inline int access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return realVfs()->xAccess(realVfs(), name, flags, out);
}
inline int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return realVfs()->xFullPathname(realVfs(), name, size, out);
}
inline int randomness(sqlite3_vfs*, int size, char* out) {
  return realVfs()->xRandomness(realVfs(), size, out);
}
inline int sleep(sqlite3_vfs*, int micro) {
  return realVfs()->xSleep(realVfs(), micro);
}
inline int currentTime(sqlite3_vfs*, double* out) {
  return realVfs()->xCurrentTime(realVfs(), out);
}
inline int lastError(sqlite3_vfs*, int size, char* out) {
  return realVfs()->xGetLastError ? realVfs()->xGetLastError(realVfs(), size, out) : 0;
}
inline int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return realVfs()->xCurrentTimeInt64(realVfs(), out);
}

}  // namespace detail

// Puts the layer under every SQLite connection opened from now on (once per process).
inline void install() {
  static bool installed = [] {
    detail::realVfs() = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs vfs = {};
    vfs.iVersion = 2;
    vfs.szOsFile = static_cast<int>(sizeof(detail::File));
    vfs.mxPathname = detail::realVfs()->mxPathname;
    vfs.zName = "faulty-disk";
    vfs.xOpen = detail::open;
    vfs.xDelete = detail::remove;
    vfs.xAccess = detail::access;
    vfs.xFullPathname = detail::fullPathname;
    vfs.xRandomness = detail::randomness;
    vfs.xSleep = detail::sleep;
    vfs.xCurrentTime = detail::currentTime;
    vfs.xGetLastError = detail::lastError;
    vfs.xCurrentTimeInt64 = detail::currentTimeInt64;
    return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
  }();
  (void)installed;
}

// How a run of the kill drill ended.
enum class Ended { Killed, Finished, Failed };

// Runs `action` in a child process that is killed (SIGKILL) just before its `point`-th change to
// the disk (1 for the first), counting the store's own calls and SQLite's alike. `report` may
// write to the given file descriptor, which the parent reads back into `reported`.
inline Ended runKilledAt(int point, const std::function<void(int reportFd)>& action,
                         std::string* reported = nullptr) {
  install();
  int fds[2];
  if (::pipe(fds) != 0) return Ended::Failed;
  pid_t child = ::fork();
  if (child < 0) return Ended::Failed;
  if (child == 0) {
    ::close(fds[0]);
    int count = 0;
    platform::disk::setFaultHook([&](const char*, const std::string&) {
      if (++count == point) ::raise(SIGKILL);
      return 0;
    });
    try {
      action(fds[1]);
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[512];
  ssize_t got;
  while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(got));
  ::close(fds[0]);
  if (reported) *reported = text;
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return Ended::Failed;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return Ended::Killed;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return Ended::Finished;
  return Ended::Failed;
}

}  // namespace faulty_disk
