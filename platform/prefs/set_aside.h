#pragma once
// Moving an unreadable store file out of the way without losing or overwriting anything.
#include <filesystem>

namespace platform {

// A free name for setting `file` aside: "<file>.corrupt-YYYYMMDD-HHMMSS" (local time; "-2",
// "-3"... appended when that name or one of its side-file names is taken).
std::filesystem::path asideName(const std::filesystem::path& file);

// Renames `file` to `target` and then its SQLite side files ("-wal", "-shm", "-journal") to the
// same new name with their suffix, so the set-aside copy stays whole; a side file already moved
// (by a start that stopped halfway) is passed by. Never replaces an existing file. Throws
// std::runtime_error when one cannot be moved.
void moveFamily(const std::filesystem::path& file, const std::filesystem::path& target);

// Renames a log found beside a store that keeps no such log (not its own, or left from before)
// to "<log>.stray-YYYYMMDD-HHMMSS", never over an existing file, so that it is never read into
// the store. Returns the new name.
std::filesystem::path setAsideStrayLog(const std::filesystem::path& log);

}  // namespace platform
