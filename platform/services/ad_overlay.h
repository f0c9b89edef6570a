#pragma once
// What a screen needs of an ad service whose videos it shows itself: the video on screen now,
// its clock, and the player's close button. A service whose videos play elsewhere (a phone's
// own player) has none.
#include "platform/services/stand_in_video.h"

namespace platform {

class AdOverlay {
 public:
  virtual ~AdOverlay() = default;
  // Said by the screen once it draws the overlay: from then on videos wait for the player.
  virtual void setOnScreen(bool onScreen) = 0;
  // The video on screen now, or nullptr. While there is one it takes every press.
  virtual const StandInVideo* showing() const = 0;
  // Real seconds since the last call: a video whose countdown runs out ends, completed.
  virtual void advanceVideo(float seconds) = 0;
  // The player's close (or skip) button: ends the video now, completed only if it had run to
  // its end. False when no video is shown or its button is not offered yet.
  virtual bool closeVideo() = 0;
};

}  // namespace platform
