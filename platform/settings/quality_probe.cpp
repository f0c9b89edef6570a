/*
 * Leaves out a scene's first frames, averages the ordinary ones that follow and answers once, with
 * the quality their mean earns.
 */
#include "platform/settings/quality_probe.h"

namespace platform {

GraphicsQuality QualityProbe::forFrameTime(double seconds) {
  if (seconds <= 1.0 / 45) return GraphicsQuality::High;
  if (seconds <= 1.0 / 28) return GraphicsQuality::Medium;
  return GraphicsQuality::Low;
}

std::optional<GraphicsQuality> QualityProbe::frame(float seconds) {
  if (decided_) return std::nullopt;
  if (++frames_ <= kSkippedFrames) return std::nullopt;
  if (!(seconds <= kAwayFrameSeconds)) {  // not a number counts as away too
    if (++away_ < kMeasuredFrames) return std::nullopt;
    decided_ = true;
    return GraphicsQuality::Low;
  }
  total_ += seconds;
  // Frames away do not count towards the total: with 3 of them, the answer comes at frame 183.
  if (frames_ - away_ < kSkippedFrames + kMeasuredFrames) return std::nullopt;
  decided_ = true;
  return forFrameTime(meanSeconds());
}

}  // namespace platform
