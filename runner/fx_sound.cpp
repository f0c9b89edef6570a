/*
 * Binds the scene's Player and this object's audio source at start, then plays RunClip only if
 * that player has a Run effect.
 */
#include "runner/fx_sound.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "runner/player.h"

namespace game {

ROOFTOP_DEFINE_COMPONENT(FxSound)

void FxSound::describe(platform::Describe<FxSound>& d) {
  d.field("RunClip", &FxSound::RunClip);
  d.field("FxSounds", &FxSound::FxSounds);
  d.field("player", &FxSound::player);
}

void FxSound::start() {
  // Both lookups overwrite whatever the scene stored in these two fields; only RunClip keeps its
  // stored value.
  player = engine().findObjectOfType<Player>();
  FxSounds = getComponent<platform::AudioSource>();
  // A runner without running dust runs in silence.
  if (!player || !player->Run) return;
  platform::AudioSource* source = FxSounds.get();
  if (!source) return;
  source->clip = RunClip;
  source->play();
  // Set after play(), so loop and pitch reach a source already told to start.
  source->loop = true;
  source->pitch = 1.4f;
}

}  // namespace game
