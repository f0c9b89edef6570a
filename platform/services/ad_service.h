#pragma once
// The ad service: interstitials and rewarded videos. The rewarded video's callback
// (completed, advertiser) is delivered on the main thread in a later frame, never inside the
// call that asked for it.
#include <functional>
#include <string>

#include "platform/core/component.h"

namespace platform {

class AdOverlay;

class AdService {
 public:
  using RewardCallback = std::function<void(bool completed, const std::string& advertiser)>;
  virtual ~AdService() = default;
  // Called once as the game starts; the shows below do not wait for it.
  virtual void initialize() = 0;
  // A full-screen ad between two stages: nothing is called back and play does not wait.
  virtual void showInterstitial() = 0;
  // `owner`: the callback is dropped if the component is gone by the time it is due. One video
  // at a time: while a video is open (asked for, its callback not yet delivered or dropped),
  // another request starts nothing and is never called back.
  virtual void showRewardedVideo(Component& owner, RewardCallback callback) = 0;
  // Engine side: called once per frame in the timer phase to deliver finished videos.
  virtual void deliverDue() = 0;
  // The overlay a screen draws this service's videos with; none when they play elsewhere.
  virtual AdOverlay* overlay() { return nullptr; }
};

}  // namespace platform
