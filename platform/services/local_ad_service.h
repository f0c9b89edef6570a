#pragma once
// The ad service of the desktop and of headless runs: no network. A rewarded video "plays"
// between two frames; a policy decides whether it is watched to the end or closed early.
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/services/ad_service.h"

namespace platform {

class Log;

enum class AdPolicy { Complete, Close };

class LocalAdService : public AdService {
 public:
  static constexpr const char* kAdvertiser = "LocalAds";

  explicit LocalAdService(Log* log = nullptr) : log_(log) {}
  void setLog(Log* log) { log_ = log; }

  void initialize() override;
  // Counts and logs "Interstitial shown"; nothing waits for it.
  void showInterstitial() override;
  // Queues the callback; it runs in deliverDue() of a later frame, never inside this call. The
  // policy in force now decides the outcome.
  void showRewardedVideo(Component& owner, RewardCallback callback) override;
  // Once per frame, timer phase (also at time scale 0: videos play on real time). Delivers, in
  // the order asked, every video asked for before the previous frame's deliverDue(); a
  // callback whose owner is gone is dropped. A callback may ask for another video.
  void deliverDue() override;

  void setPolicy(AdPolicy policy) { policy_ = policy; }
  AdPolicy policy() const { return policy_; }

  bool initialized() const { return initializeCount_ > 0; }
  int initializeCount() const { return initializeCount_; }
  int interstitialsShown() const { return interstitials_; }
  int rewardedRequested() const { return rewardedRequested_; }
  int rewardedDelivered() const { return rewardedDelivered_; }
  int rewardedDropped() const { return rewardedDropped_; }
  size_t pending() const { return pending_.size(); }

 private:
  struct Pending {
    Ref<Component> owner;
    RewardCallback callback;
    bool completed;
    long askedAt;  // deliverDue() calls made before the request
  };
  Log* log_;
  AdPolicy policy_ = AdPolicy::Complete;
  long ticks_ = 0;
  std::vector<Pending> pending_;
  std::vector<Pending> due_;  // scratch for deliverDue
  int initializeCount_ = 0;
  int interstitials_ = 0;
  int rewardedRequested_ = 0;
  int rewardedDelivered_ = 0;
  int rewardedDropped_ = 0;
};

}  // namespace platform
