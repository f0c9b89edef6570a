#include "platform/services/local_ad_service.h"

#include "platform/services/service_log.h"

namespace platform {

void LocalAdService::initialize() {
  ++initializeCount_;
}

void LocalAdService::showInterstitial() {
  ++interstitials_;
  writeServiceLine(log_, "Interstitial shown");
}

void LocalAdService::showRewardedVideo(Component& owner, RewardCallback callback) {
  ++rewardedRequested_;
  pending_.push_back(
      Pending{Ref<Component>(&owner), std::move(callback), policy_ == AdPolicy::Complete, ticks_});
}

void LocalAdService::deliverDue() {
  // A request made during frame N, before its deliverDue, was made with ticks_ == N - 1; one
  // made after it (late update, drawing, a callback) with N. Either is due two ticks later, so
  // the earliest delivery is always in a later frame than the request.
  ++ticks_;
  due_.clear();
  size_t kept = 0;
  for (size_t i = 0; i < pending_.size(); ++i) {
    if (ticks_ - pending_[i].askedAt >= 2)
      due_.push_back(std::move(pending_[i]));
    else
      pending_[kept++] = std::move(pending_[i]);
  }
  pending_.resize(kept);
  // Callbacks run from the scratch list: one may ask for the next video (into pending_).
  for (Pending& p : due_) {
    if (!p.owner.live()) {
      ++rewardedDropped_;
      continue;
    }
    ++rewardedDelivered_;
    p.callback(p.completed, kAdvertiser);
  }
  due_.clear();
}

}  // namespace platform
