#pragma once
// A particle effect; headless it keeps its state only. Stops by itself after `duration`
// seconds of game time (of real time with `unscaledTime`) unless it loops.
#include "platform/core/component.h"

namespace platform {

class ParticleSystem : public Component {
  ROOFTOP_COMPONENT(ParticleSystem)
 public:
  float duration = 1;  // seconds of game time
  bool loop = false;
  bool playOnAwake = false;
  bool unscaledTime = false;  // runs on real time: plays on while the game is stopped (a win)

  // Starts from the beginning; already playing, it goes on undisturbed (and is not counted).
  // Only an effect on an object active in the hierarchy, with the component enabled, plays.
  // An AudioSource on the same object is the effect's sound: it plays as the effect starts.
  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }  // times started, for tests
  float elapsed() const { return elapsed_; }    // seconds since the last start

  void awake() override;
  void update() override;
  // Hiding the object (or disabling the component) stops the effect; showing it again plays it
  // only when it plays on awake.
  void onEnable() override;
  void onDisable() override;

 private:
  bool playing_ = false;
  float elapsed_ = 0;
  int playCount_ = 0;
};

}  // namespace platform
