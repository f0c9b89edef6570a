// Store files from the fuzzer. The input is the store file, optionally followed by the marker
// "\n--wal--\n" and the bytes of its log. Whatever the bytes, opening gives a store that takes a
// write and opens quietly the next time, and a file that was set aside is there byte for byte,
// with its log. A breach of any of these aborts, as a crash would.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/prefs/preferences.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLogMarker = "\n--wal--\n";

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

[[noreturn]] void breach(const std::string& what) {
  std::fprintf(stderr, "store fuzz: %s\n", what.c_str());
  std::abort();
}

const fs::path& folder() {
  static const fs::path made = [] {
    // In memory where there is such a folder: every write of the store is synced to its disk.
    std::error_code error;
    const fs::path base =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "rooftop-store-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) breach("cannot make a folder");
    return fs::path(pattern);
  }();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t marker = input.find(kLogMarker);
  const std::string_view file = input.substr(0, marker);
  const bool hasLog = marker != std::string_view::npos;
  const std::string_view log = hasLog ? input.substr(marker + kLogMarker.size()) : "";

  const fs::path dir = folder();
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  const fs::path store = dir / "prefs.sqlite";
  writeBytes(store, file);
  if (hasLog) writeBytes(store.string() + "-wal", log);

  std::string notice;
  try {
    auto prefs = platform::openFilePreferences(store.string(), &notice);
    prefs->setInt("LevelNo", 9);
  } catch (const std::exception& e) {
    breach(std::string("the store did not open or take a write: ") + e.what());
  }
  if (!notice.empty()) {
    bool found = false;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("prefs.sqlite.corrupt-", 0) != 0 || name.ends_with("-wal") ||
          name.ends_with("-shm") || name.ends_with("-journal"))
        continue;
      found = true;
      if (readBytes(entry.path()) != file) breach("the set-aside copy differs: " + notice);
      if (hasLog && readBytes(entry.path().string() + "-wal") != log)
        breach("the set-aside log differs: " + notice);
    }
    if (!found) breach("no set-aside copy: " + notice);
  }
  std::string again;
  try {
    auto prefs = platform::openFilePreferences(store.string(), &again);
    if (!again.empty()) breach("the fresh store was set aside too: " + again);
    if (prefs->getInt("LevelNo") != 9) breach("the write did not last");
  } catch (const std::exception& e) {
    breach(std::string("the store did not open again: ") + e.what());
  }
  return 0;
}
