#pragma once
// The stand-in video the desktop shows while an ad "plays": a full-screen overlay with a
// countdown. A rewarded video can be closed at any moment (closing before the end forfeits the
// reward); an interstitial offers its skip button after two seconds. Either ends by itself
// when the countdown runs out. Time is real time: the overlay plays while the game is paused.
namespace platform {

class StandInVideo {
 public:
  enum class Kind { Rewarded, Interstitial };
  static constexpr float kLength = 5;     // seconds
  static constexpr float kSkipAfter = 2;  // seconds before an interstitial can be skipped

  explicit StandInVideo(Kind kind) : kind_(kind) {}

  Kind kind() const { return kind_; }
  float elapsed() const { return elapsed_; }
  // Whole seconds still to go, as the countdown shows them (5, 4, ... 1, then 0 at the end).
  int secondsLeft() const;
  // 0 at the start, 1 at the end: the ring's share.
  float progress() const { return elapsed_ / kLength; }
  bool finished() const { return elapsed_ >= kLength; }
  // Whether the close (rewarded) or skip (interstitial) button is offered now.
  bool canClose() const { return kind_ == Kind::Rewarded || elapsed_ >= kSkipAfter; }

  // Real seconds since the last call; negative or not-a-number counts as none.
  void advance(float seconds);

 private:
  Kind kind_;
  float elapsed_ = 0;
};

}  // namespace platform
