#pragma once
// The ad service of the desktop and of headless runs: no network. Headless, a rewarded video
// "plays" between two frames and a policy decides whether it is watched to the end or closed
// early. On screen (the desktop), each video is a stand-in overlay that the player watches or
// closes; the outcome is what the player did.
#include <deque>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/ad_service.h"
#include "platform/services/stand_in_video.h"

namespace platform {

class Log;

enum class AdPolicy { Complete, Close };

class LocalAdService : public AdService, public AdOverlay {
 public:
  static constexpr const char* kAdvertiser = "LocalAds";

  explicit LocalAdService(Log* log = nullptr) : log_(log) {}
  void setLog(Log* log) { log_ = log; }

  void initialize() override;
  // Counts and logs "Interstitial shown"; nothing waits for it. On screen it is also shown.
  void showInterstitial() override;
  // Queues the callback; it runs in deliverDue() of a later frame, never inside this call.
  // Headless, the policy in force now decides the outcome; on screen, the player, once the
  // video (after any shown before it) ends.
  // Refused (one log line, no callback) while a rewarded video is open: asked for and not yet
  // called back or dropped.
  void showRewardedVideo(Component& owner, RewardCallback callback) override;
  // Once per frame, timer phase (also at time scale 0: videos play on real time). Delivers, in
  // the order asked, every video asked for before the previous frame's deliverDue(); a
  // callback whose owner is gone is dropped. A callback may ask for another video.
  void deliverDue() override;
  AdOverlay* overlay() override { return this; }

  // --- On screen ------------------------------------------------------------------------------
  // Set by the desktop's interface, which draws the overlay and advances it every frame.
  void setOnScreen(bool onScreen) override { onScreen_ = onScreen; }
  bool onScreen() const { return onScreen_; }
  // The video on screen now, or nullptr. While there is one it takes every click.
  const StandInVideo* showing() const override {
    return videos_.empty() ? nullptr : &videos_.front().video;
  }
  // Real seconds since the last call: a video whose countdown runs out ends, completed.
  void advanceVideo(float seconds) override;
  // The player's close (or skip) button: ends the video now, completed only if it had run to
  // its end. False when no video is shown or its button is not offered yet.
  bool closeVideo() override;

  void setPolicy(AdPolicy policy) { policy_ = policy; }
  AdPolicy policy() const { return policy_; }

  bool initialized() const { return initializeCount_ > 0; }
  int interstitialsShown() const { return interstitials_; }
  int rewardedRequested() const { return rewardedRequested_; }
  int rewardedDelivered() const { return rewardedDelivered_; }
  int rewardedDropped() const { return rewardedDropped_; }
  int rewardedRefused() const { return rewardedRefused_; }
  bool rewardedOpen() const;
  size_t pending() const { return pending_.size(); }

 private:
  struct Pending {
    Ref<Component> owner;
    RewardCallback callback;
    bool completed;
    long askedAt;  // deliverDue() calls made before the request
  };
  struct OnScreen {
    StandInVideo video;
    Ref<Component> owner;     // rewarded only
    RewardCallback callback;  // rewarded only
  };
  void endVideo();

  Log* log_;
  AdPolicy policy_ = AdPolicy::Complete;
  bool onScreen_ = false;
  std::deque<OnScreen> videos_;  // the first is shown
  long ticks_ = 0;
  std::vector<Pending> pending_;
  std::vector<Pending> due_;  // scratch for deliverDue
  int initializeCount_ = 0;
  int interstitials_ = 0;
  int rewardedRequested_ = 0;
  int rewardedDelivered_ = 0;
  int rewardedDropped_ = 0;
  int rewardedRefused_ = 0;
};

}  // namespace platform
