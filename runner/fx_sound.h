#pragma once
// The looping running sound: started once at creation when the player's runner has its running
// dust, and never stopped or changed afterwards.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/effects/audio_source.h"

namespace game {

class Player;

class FxSound : public platform::Component {
  ROOFTOP_COMPONENT(FxSound)
 public:
  platform::AudioClip RunClip;
  platform::Ref<platform::AudioSource> FxSounds;  // the audio source on this object
  platform::Ref<Player> player;                   // the scene's player runner

  void start() override;
};

}  // namespace game
