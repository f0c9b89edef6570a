/*
 * Tracks whether a sound is playing and how often it was started, and converts clip names to and
 * from JSON. Enabling may start the sound through play(), and disabling ends it through stop().
 */
#include "platform/effects/audio_source.h"

#include "platform/core/describe.h"

namespace platform {

void FieldCodec<AudioClip>::read(AudioClip& v, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v.name.clear();
    return;
  }
  if (!j.is_string()) ctx.fail("expected a sound clip name or null, found " + jsonTypeName(j));
  v.name = j.get<std::string>();
}

Json FieldCodec<AudioClip>::write(const AudioClip& v) {
  // An empty name is written as null, which read() turns back into an empty name.
  return v ? Json(v.name) : Json(nullptr);
}

ROOFTOP_DEFINE_COMPONENT(AudioSource)

void AudioSource::describe(Describe<AudioSource>& d) {
  d.field("clip", &AudioSource::clip);
  d.field("loop", &AudioSource::loop);
  d.field("pitch", &AudioSource::pitch);
  d.field("volume", &AudioSource::volume);
  d.field("playOnAwake", &AudioSource::playOnAwake);
  d.method("play", &AudioSource::play);
  d.method("stop", &AudioSource::stop);
}

void AudioSource::play() {
  if (!clip || !isActiveAndEnabled()) return;
  playing_ = true;
  // Restarts count too: two calls to play() without a stop between them add 2.
  ++playCount_;
}

void AudioSource::stop() {
  playing_ = false;
}

void AudioSource::onDisable() {
  stop();
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

}  // namespace platform
