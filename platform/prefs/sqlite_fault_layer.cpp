// A file layer (VFS) under SQLite that asks the store's fault hook before every change SQLite
// makes to the disk, as the store's own calls outside SQLite do (disk_calls.h). For tests.
#include <sqlite3.h>

#include <cerrno>
#include <new>
#include <string>

#include "platform/prefs/disk_calls.h"

namespace platform::disk {
namespace {

// One open file as SQLite sees it. SQLite supplies raw memory of szOsFile bytes and knows nothing
// of C++ members, so open() constructs path in place and close() destroys it. The real layer's
// file is a separate allocation because its size is known only at run time.
struct File {
  sqlite3_file base;  // first, as SQLite requires
  sqlite3_file* real;
  std::string path;
};

// Set once by putFaultLayerUnderSqlite() before the layer is registered; the forwarding calls
// below rely on it not being null.
sqlite3_vfs*& realVfs() {
  static sqlite3_vfs* vfs = nullptr;
  return vfs;
}

// Turns the hook's errno value into an SQLite result. Zero lets the call go on, ENOSPC becomes
// SQLITE_FULL, and another error becomes the caller's code: EIO before a write gives
// SQLITE_IOERR_WRITE.
int fault(const char* call, const std::string& path, int code) {
  int error = faultBefore(call, path);
  if (error == 0) return SQLITE_OK;
  return error == ENOSPC ? SQLITE_FULL : code;
}

File* of(sqlite3_file* file) {
  return reinterpret_cast<File*>(file);
}

// The real file is closed before its memory is freed, and its result is kept for SQLite. The File
// block itself belongs to SQLite and is not freed here.
int close(sqlite3_file* f) {
  int rc = of(f)->real->pMethods ? of(f)->real->pMethods->xClose(of(f)->real) : SQLITE_OK;
  sqlite3_free(of(f)->real);
  of(f)->path.~basic_string();
  return rc;
}
// Forwarded without asking the hook, since a read changes nothing on the disk.
int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  return of(f)->real->pMethods->xRead(of(f)->real, data, amount, offset);
}
// The hook is asked first, so a refused write leaves none of its bytes in the file.
int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  if (int rc = fault("write", of(f)->path, SQLITE_IOERR_WRITE)) return rc;
  return of(f)->real->pMethods->xWrite(of(f)->real, data, amount, offset);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (int rc = fault("truncate", of(f)->path, SQLITE_IOERR_TRUNCATE)) return rc;
  return of(f)->real->pMethods->xTruncate(of(f)->real, size);
}
int sync(sqlite3_file* f, int flags) {
  if (int rc = fault("sync", of(f)->path, SQLITE_IOERR_FSYNC)) return rc;
  return of(f)->real->pMethods->xSync(of(f)->real, flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
  return of(f)->real->pMethods->xFileSize(of(f)->real, size);
}
int lock(sqlite3_file* f, int level) {
  return of(f)->real->pMethods->xLock(of(f)->real, level);
}
int unlock(sqlite3_file* f, int level) {
  return of(f)->real->pMethods->xUnlock(of(f)->real, level);
}
int checkReservedLock(sqlite3_file* f, int* out) {
  return of(f)->real->pMethods->xCheckReservedLock(of(f)->real, out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
  return of(f)->real->pMethods->xFileControl(of(f)->real, op, arg);
}
int sectorSize(sqlite3_file* f) {
  return of(f)->real->pMethods->xSectorSize(of(f)->real);
}
int deviceCharacteristics(sqlite3_file* f) {
  return of(f)->real->pMethods->xDeviceCharacteristics(of(f)->real);
}
int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return of(f)->real->pMethods->xShmMap(of(f)->real, page, size, extend, out);
}
int shmLock(sqlite3_file* f, int offset, int n, int flags) {
  return of(f)->real->pMethods->xShmLock(of(f)->real, offset, n, flags);
}
void shmBarrier(sqlite3_file* f) {
  of(f)->real->pMethods->xShmBarrier(of(f)->real);
}
int shmUnmap(sqlite3_file* f, int deleteFlag) {
  return of(f)->real->pMethods->xShmUnmap(of(f)->real, deleteFlag);
}

// The entries are positional and must keep the order of sqlite3_io_methods. Version 2 covers the
// shared-memory calls that WAL needs, and keeps SQLite from using the two null entries, which
// belong to version 3 (memory-mapped pages).
const sqlite3_io_methods& methods() {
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

// Opens the real file behind a File. Until the end pMethods stays null, which tells SQLite not to
// call xClose after a failed open; each failing exit must therefore release what was made so far.
int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = of(f);
  file->base.pMethods = nullptr;
  sqlite3_vfs* real = realVfs();
  file->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
  if (!file->real) return SQLITE_NOMEM;
  // SQLite passes a null name for temporary files, and a std::string cannot be built from null.
  // Constructed only after the allocation succeeded, so the exit above has no string to destroy.
  new (&file->path) std::string(name ? name : "");
  // The flag says that the open may create the file, so the hook is asked even when the file
  // already exists.
  if (flags & SQLITE_OPEN_CREATE) {
    if (int rc = fault("create", file->path, SQLITE_CANTOPEN)) {
      sqlite3_free(file->real);
      file->path.~basic_string();
      return rc;
    }
  }
  int rc = real->xOpen(real, name, file->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    // A real layer may set its methods even when its open fails, and then it expects to be closed.
    if (file->real->pMethods) file->real->pMethods->xClose(file->real);
    sqlite3_free(file->real);
    file->path.~basic_string();
    return rc;
  }
  file->base.pMethods = &methods();
  return SQLITE_OK;
}

// Covers the files SQLite deletes by name, such as a rollback journal at the end of a commit.
int remove(sqlite3_vfs*, const char* name, int syncDir) {
  if (int rc = fault("remove", name, SQLITE_IOERR_DELETE)) return rc;
  return realVfs()->xDelete(realVfs(), name, syncDir);
}
int access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return realVfs()->xAccess(realVfs(), name, flags, out);
}
int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return realVfs()->xFullPathname(realVfs(), name, size, out);
}
int randomness(sqlite3_vfs*, int size, char* out) {
  return realVfs()->xRandomness(realVfs(), size, out);
}
int sleep(sqlite3_vfs*, int micro) {
  return realVfs()->xSleep(realVfs(), micro);
}
int currentTime(sqlite3_vfs*, double* out) {
  return realVfs()->xCurrentTime(realVfs(), out);
}
int lastError(sqlite3_vfs*, int size, char* out) {
  // A layer may leave this method out; 0 is then reported.
  return realVfs()->xGetLastError ? realVfs()->xGetLastError(realVfs(), size, out) : 0;
}
int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return realVfs()->xCurrentTimeInt64(realVfs(), out);
}

}  // namespace

// The static initializer runs once, so repeated calls register nothing new. Connections opened
// earlier keep the layer they began with, so call it before opening a store.
void putFaultLayerUnderSqlite() {
  static const bool installed = [] {
    // Must be looked up before the registration below: afterwards the default would be this layer,
    // and every forwarded call would call itself.
    realVfs() = sqlite3_vfs_find(nullptr);
    // Static because SQLite keeps the pointer after registration.
    static sqlite3_vfs vfs = {};
    vfs.iVersion = 2;
    // The size SQLite allocates for each open file: that of File, not that of the real layer's
    // file.
    vfs.szOsFile = static_cast<int>(sizeof(File));
    vfs.mxPathname = realVfs()->mxPathname;
    vfs.zName = "faulty-disk";
    vfs.xOpen = open;
    vfs.xDelete = remove;
    vfs.xAccess = access;
    vfs.xFullPathname = fullPathname;
    vfs.xRandomness = randomness;
    vfs.xSleep = sleep;
    vfs.xCurrentTime = currentTime;
    vfs.xGetLastError = lastError;
    vfs.xCurrentTimeInt64 = currentTimeInt64;
    // The 1 makes this layer the default, so connections opened without naming a layer go through
    // it.
    return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
  }();
  (void)installed;
}

}  // namespace platform::disk
