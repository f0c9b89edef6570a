#pragma once
// The window's size and fullscreen flag, remembered between runs in a file of their own in the
// data folder ("window.json"), apart from the game's saved progress.
#include <string>

namespace platform::desktop {

struct WindowSettings {
  static constexpr const char* kFile = "window.json";
  static constexpr int kDefaultWidth = 540;  // portrait 9:16
  static constexpr int kDefaultHeight = 960;
  static constexpr int kSmallest = 90;

  int width = kDefaultWidth;
  int height = kDefaultHeight;
  bool fullscreen = false;
  bool remembered = false;  // read from the file rather than the defaults

  // The settings in `path`; the defaults when it is missing. A file that cannot be read as
  // settings, or a folder or pipe in its place, gives the defaults and a one-line notice in
  // `notice`; save() then leaves what is there alone.
  static WindowSettings load(const std::string& path, std::string* notice);
  // Written whole or not at all (a new file renamed over the old). False when it cannot be.
  bool save(const std::string& path) const;
};

}  // namespace platform::desktop
