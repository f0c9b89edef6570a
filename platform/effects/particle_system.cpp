/*
 * Runs an effect's clock from play(), which resets it, through update(), which advances it while
 * playing, until the duration, stop() or disabling ends the run.
 */
#include "platform/effects/particle_system.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/effects/audio_source.h"

namespace platform {

ROOFTOP_DEFINE_COMPONENT(ParticleSystem)

void ParticleSystem::describe(Describe<ParticleSystem>& d) {
  d.field("duration", &ParticleSystem::duration);
  d.field("loop", &ParticleSystem::loop);
  d.field("playOnAwake", &ParticleSystem::playOnAwake);
  d.field("unscaledTime", &ParticleSystem::unscaledTime);
  d.method("play", &ParticleSystem::play);
  d.method("stop", &ParticleSystem::stop);
}

void ParticleSystem::play() {
  if (playing_ || !isActiveAndEnabled()) return;
  playing_ = true;
  elapsed_ = 0;
  ++playCount_;
  // Reached only on a real start, so a repeated play() does not restart the sound.
  if (auto* sound = getComponent<AudioSource>()) sound->play();
}

void ParticleSystem::stop() {
  playing_ = false;
}

void ParticleSystem::awake() {
  if (playOnAwake) play();
}

// If awake() already started the effect, play() returns at once here and the start is counted
// once.
void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
  stop();
}

void ParticleSystem::update() {
  if (!playing_) return;
  // Scaled frame time: at time scale 0 the effect holds where it is, unless it runs on real time.
  const Time& time = engine().time();
  elapsed_ += unscaledTime ? time.unscaledDeltaTime() : time.deltaTime();
  // With duration 1 and frames of 0.4 s, the third frame ends it and elapsed_ stays at 1.2.
  if (!loop && elapsed_ >= duration) playing_ = false;
}

}  // namespace platform
