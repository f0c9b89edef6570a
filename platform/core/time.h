#pragma once
// Game time, the time scale and the fixed physics step.

namespace platform {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;  // seconds of game time per physics step

  // The step time of the current phase: the physics step length inside a physics step, the
  // frame's scaled duration elsewhere.
  float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : frameDelta_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  float unscaledDeltaTime() const { return unscaledFrameDelta_; }
  // At 0 no physics step runs and no game-time timer advances.
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  double time() const { return gameTime_; }  // game seconds since the engine started
  double unscaledTime() const { return unscaledTime_; }
  long frameCount() const { return frameCount_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

 private:
  friend class Engine;
  float fixedDeltaTime_ = kFixedDeltaTime;
  float frameDelta_ = 0;
  float unscaledFrameDelta_ = 0;
  float timeScale_ = 1;
  double gameTime_ = 0;
  double unscaledTime_ = 0;
  double physicsAccumulator_ = 0;
  long frameCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace platform
