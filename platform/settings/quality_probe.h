#pragma once
// Decides what the automatic graphics quality stands for on this machine: from the time the
// frames of the race take while drawn at the high quality. The first frames of a scene (files
// read, pictures made) are left out.
#include <optional>

#include "platform/settings/player_settings.h"

namespace platform {

class QualityProbe {
 public:
  static constexpr int kSkippedFrames = 60;
  static constexpr int kMeasuredFrames = 120;
  static constexpr double kAwayFrameSeconds = 0.5;

  // One more frame of `seconds`; the quality once enough frames were measured, then again
  // nothing (a probe decides once). As many frames away as there are to measure are a machine
  // that slow: Low.
  std::optional<GraphicsQuality> frame(float seconds);
  // High up to 1/45 s a frame, Medium up to 1/28 s, Low beyond.
  static GraphicsQuality forFrameTime(double seconds);
  // The mean of the frames measured so far.
  double meanSeconds() const {
    const int measured = frames_ - kSkippedFrames - away_;
    return measured > 0 ? total_ / measured : 0;
  }

 private:
  int frames_ = 0;
  int away_ = 0;
  double total_ = 0;
  bool decided_ = false;
};

}  // namespace platform
