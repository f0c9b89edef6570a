#pragma once
// Every change the file store makes to the disk outside SQLite goes through one of these (SQLite's
// own go through its file layer). Each first asks the fault hook, so that a test can stop the
// program at any of them, or make one fail as a full disk would.
#include <filesystem>
#include <functional>
#include <string>

namespace platform::disk {

// Called before each change with its kind ("rename", "write", "sync", ...) and the path; returns
// 0 to go on, or an errno value with which the call then fails without touching the disk.
using FaultHook = std::function<int(const char* call, const std::string& path)>;
// For tests: one hook for the process (an empty function removes it). SQLite's file layer in a
// test asks the same hook through faultBefore.
void setFaultHook(FaultHook hook);
int faultBefore(const char* call, const std::string& path);
// For tests: puts a file layer under every SQLite connection opened from now on that asks the
// fault hook before each of SQLite's changes to the disk (a failure for ENOSPC reads to SQLite
// as a full disk). Once per process; without a hook it changes nothing.
void putFaultLayerUnderSqlite();

// Renames only when `to` does not exist; false with errno (EEXIST when it does) otherwise.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a file or an empty folder; a missing one is no failure.
bool removeFile(const std::filesystem::path& path);
// Removes a folder with everything in it. Best effort.
void removeTree(const std::filesystem::path& path);
// Makes the folder's entries (a rename, a new file, a removal) survive a power loss. Best effort.
void syncFolder(const std::filesystem::path& folder);
// A file with exactly `bytes` under `file`, synced, replacing any file there in one step. Throws
// std::runtime_error naming the file and the cause.
void writeDurably(const std::filesystem::path& file, const std::string& bytes);
// Copies a file; the error names the cause (a full disk as such).
std::error_code copyFile(const std::filesystem::path& from, const std::filesystem::path& to);

// A file or folder made for one start's own work beside the store, named ".prefs-<kind>-XXXXXX".
// While its maker lives it holds a lock on it, so that removeLeftovers (run by every start)
// takes only what a stopped start left. Removed (with a folder's contents and a file's SQLite
// side files) on destruction unless kept.
class OwnWork {
 public:
  enum class Kind { File, Folder };
  // Throws std::runtime_error naming the folder when it cannot be made.
  OwnWork(const std::filesystem::path& folder, const std::string& kind, Kind what);
  ~OwnWork();
  OwnWork(const OwnWork&) = delete;
  OwnWork& operator=(const OwnWork&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The work has been moved into place under another name: nothing to remove.
  void keep() { kept_ = true; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool folder_ = false;
  bool kept_ = false;
};

// Removes every ".prefs-*" file and folder in `folder` that no living start holds, with their
// SQLite side files. Best effort: what cannot be removed stays for the next start.
void removeLeftovers(const std::filesystem::path& folder);

// "the disk is full" for ENOSPC and EDQUOT, else the system's text for the error.
std::string describeError(int error);

}  // namespace platform::disk
