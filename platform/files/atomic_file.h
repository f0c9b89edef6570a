#pragma once
// A small file written whole or not at all: the bytes go to a new file beside it, reach the
// disk, and take the old file's name in one rename, so a kill or a power loss at any moment
// leaves the old file or the new one, never a mix or a half.
#include <string>

namespace platform {

// False with the reason in `error` when the file cannot be written; the old file is then as it
// was and no new file is left behind.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

// Removes the new files a writer killed before its rename left beside `path`.
void removeAtomicLeftovers(const std::string& path);

}  // namespace platform
