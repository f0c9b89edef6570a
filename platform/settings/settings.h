#pragma once
// The player's settings as a service of the engine: the panel changes them, the backends
// follow them (sound, graphics, vibration). Every change is written to the settings file at
// once, when there is one; a run without a data folder keeps them in memory.
#include <functional>
#include <string>
#include <utility>

#include "platform/settings/player_settings.h"

namespace platform {

class Settings {
 public:
  // Reads the file at `path` and keeps the settings there from now on. A file that cannot be
  // read gives the defaults and one line in `notice`; the next change writes a good one.
  void open(std::string path, std::string* notice);

  const PlayerSettings& values() const { return values_; }
  // Changes the settings and writes them. False when the file cannot be written: the change
  // holds for this run, and `lastError()` says why.
  bool change(const std::function<void(PlayerSettings&)>& edit);
  // The graphics to draw now (Auto resolved by the measured quality).
  GraphicsLevel graphics() const {
    return graphicsLevel(values_.graphics, values_.measuredGraphics);
  }
  // Goes up with every change: a backend that follows the settings compares it each frame.
  unsigned revision() const { return revision_; }
  const std::string& lastError() const { return lastError_; }
  // Called after each change written to the file (the browser copies the data folder into its
  // own storage then, as after every save).
  void setWrittenHook(std::function<void()> hook) { written_ = std::move(hook); }
  const std::string& path() const { return path_; }

 private:
  PlayerSettings values_;
  std::string path_;
  std::string lastError_;
  unsigned revision_ = 0;
  std::function<void()> written_;
};

}  // namespace platform
