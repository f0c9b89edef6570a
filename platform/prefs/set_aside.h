#pragma once
// Moving an unreadable store file out of the way without losing or overwriting anything.
#include <filesystem>

namespace platform {

// Renames `file` to "<file>.corrupt-YYYYMMDD-HHMMSS" (local time; "-2", "-3"... appended when
// that name is taken) and its SQLite side files ("-wal", "-shm", "-journal") to the same new
// name with their suffix, so the set-aside copy stays whole. Never replaces an existing file.
// Returns the new name of `file`; throws std::runtime_error when it cannot be moved.
std::filesystem::path setAside(const std::filesystem::path& file);

// Renames a log found beside a store that keeps no such log (not its own, or left from before)
// to "<log>.stray-YYYYMMDD-HHMMSS" in the same way, so that it is never read into the store.
std::filesystem::path setAsideStrayLog(const std::filesystem::path& log);

// Makes the folder's entries (a rename, a new file) survive a power loss. Best effort.
void syncFolder(const std::filesystem::path& folder);

}  // namespace platform
