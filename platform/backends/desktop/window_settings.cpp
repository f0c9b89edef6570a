#include "platform/backends/desktop/window_settings.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/files/atomic_file.h"

namespace platform::desktop {

WindowSettings WindowSettings::load(const std::string& path, std::string* notice) {
  WindowSettings s;
  // Only a plain file is read: a folder cannot be, and reading a pipe would wait for a writer.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return s;
  if (!std::filesystem::is_regular_file(status)) {
    if (notice)
      *notice = "the window settings \"" + path + "\" is not a file; using the default window";
    return s;
  }
  std::ifstream in(path);
  if (!in) return s;
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  const auto size = [&](const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    const long v = it->get<long>();
    if (v < kSmallest || v > 16384) return false;
    out = static_cast<int>(v);
    return true;
  };
  WindowSettings read;
  const bool ok = j.is_object() && size("width", read.width) && size("height", read.height) &&
                  j.contains("fullscreen") && j["fullscreen"].is_boolean();
  if (!ok) {
    if (notice)
      *notice = "the window settings \"" + path + "\" cannot be read; using the default window";
    return s;
  }
  read.fullscreen = j["fullscreen"].get<bool>();
  read.remembered = true;
  return read;
}

bool WindowSettings::save(const std::string& path) const {
  // What stands in the place of the file (a folder, a pipe) is the player's: left alone (the
  // start said so).
  std::error_code ignored;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ignored);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return true;
  std::string error;
  return writeFileAtomically(
      path,
      nlohmann::json{{"width", width}, {"height", height}, {"fullscreen", fullscreen}}.dump(2) +
          '\n',
      error);
}

}  // namespace platform::desktop
