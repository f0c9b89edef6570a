#include "platform/services/local_ad_service.h"

#include "platform/services/service_log.h"

namespace platform {

void LocalAdService::initialize() {
  ++initializeCount_;
}

void LocalAdService::showInterstitial() {
  ++interstitials_;
  writeServiceLine(log_, "Interstitial shown");
  if (onScreen_)
    videos_.push_back(OnScreen{StandInVideo(StandInVideo::Kind::Interstitial), {}, {}});
}

void LocalAdService::showRewardedVideo(Component& owner, RewardCallback callback) {
  ++rewardedRequested_;
  if (rewardedOpen()) {
    // The screen shows one rewarded video; a second press while it is open queues nothing.
    ++rewardedRefused_;
    writeServiceLine(log_, "Rewarded video refused: one is open already");
    return;
  }
  if (onScreen_) {
    videos_.push_back(OnScreen{StandInVideo(StandInVideo::Kind::Rewarded), Ref<Component>(&owner),
                               std::move(callback)});
    return;
  }
  pending_.push_back(
      Pending{Ref<Component>(&owner), std::move(callback), policy_ == AdPolicy::Complete, ticks_});
}

bool LocalAdService::rewardedOpen() const {
  if (!pending_.empty()) return true;
  for (const OnScreen& v : videos_)
    if (v.video.kind() == StandInVideo::Kind::Rewarded) return true;
  return false;
}

void LocalAdService::advanceVideo(float seconds) {
  if (videos_.empty()) return;
  videos_.front().video.advance(seconds);
  if (videos_.front().video.finished()) endVideo();
}

bool LocalAdService::closeVideo() {
  if (videos_.empty() || !videos_.front().video.canClose()) return false;
  endVideo();
  return true;
}

void LocalAdService::endVideo() {
  OnScreen done = std::move(videos_.front());
  videos_.pop_front();
  if (done.video.kind() != StandInVideo::Kind::Rewarded) return;
  // Through the same queue as headless videos: the callback comes in a later frame's
  // deliverDue, never inside the click or the frame that ended the video.
  pending_.push_back(
      Pending{std::move(done.owner), std::move(done.callback), done.video.finished(), ticks_});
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
    else if (kept++ != i)
      // Never onto itself: a function moved onto itself may be left empty.
      pending_[kept - 1] = std::move(pending_[i]);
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
