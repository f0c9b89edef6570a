/*
 * Advances a video's clock, capped at kLength, and rounds the remaining time up.
 */
#include "platform/services/stand_in_video.h"

#include <cmath>

namespace platform {

int StandInVideo::secondsLeft() const {
  return finished() ? 0 : static_cast<int>(std::ceil(kLength - elapsed_));
}

void StandInVideo::advance(float seconds) {
  // Negated so that NaN, which fails every comparison, also returns here.
  if (!(seconds > 0)) return;
  elapsed_ = std::fmin(elapsed_ + seconds, kLength);
}

}  // namespace platform
