#pragma once
// A sound source on its object. The component keeps the state (playing, the times started, the
// clip, loop, pitch, volume); the desktop backend's sound output follows it each frame and
// plays it through OpenAL (platform/backends/desktop/sound_output.h); headless nothing sounds.
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"

namespace platform {

// A sound clip by asset name; empty for none.
struct AudioClip {
  std::string name;
  bool operator==(const AudioClip&) const = default;
  explicit operator bool() const { return !name.empty(); }
};

// "sounds/run.ogg" (the asset name) or null for none.
template <>
struct FieldCodec<AudioClip> {
  static void read(AudioClip& v, const Json& j, LoadContext& ctx);
  static Json write(const AudioClip& v);
};

class AudioSource : public Component {
  ROOFTOP_COMPONENT(AudioSource)
 public:
  AudioClip clip;
  bool loop = false;
  float pitch = 1;
  float volume = 1;
  // Plays as the object becomes active with the component enabled (a panel that sounds as it
  // shows).
  bool playOnAwake = false;

  // Starts the clip from its beginning (again, if it was playing). Without a clip, or on an
  // object that is not active with the component enabled, nothing plays. The source counts as
  // playing until it is stopped (or hidden, or disabled), a clip that is not looped included:
  // the component does not know the clip's length.
  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  int playCount() const { return playCount_; }  // times started, for tests

  // Hiding the object or disabling the component stops the sound.
  void onDisable() override;
  void onEnable() override;

 private:
  bool playing_ = false;
  int playCount_ = 0;
};

}  // namespace platform
