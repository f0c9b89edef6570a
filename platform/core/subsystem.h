#pragma once
// A part of the engine above its core that takes turns in the frame: the physics world, the ad
// service's callbacks, the animators. platform/runtime puts an engine together with its
// subsystems; the engine gives each turn to every subsystem in the order it was given them, at
// the turn's place in the frame order (platform/core/engine.h). A turn may create and remove
// objects as a hook may.
namespace platform {

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // Step 2, in each physics step after the fixedUpdate hooks: `seconds` is the fixed step.
  virtual void physicsStep(float /*seconds*/) {}
  // Step 4, after the due delayed calls and resumed sequences.
  virtual void afterTimers() {}
  // Step 5, animation. In a paused frame `unscaledOnly` is set: only what moves on unscaled
  // time moves on.
  virtual void animate(bool /*unscaledOnly*/) {}
};

}  // namespace platform
