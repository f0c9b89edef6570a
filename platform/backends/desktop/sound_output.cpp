/*
 * Plays the engine's audio sources through OpenAL, one voice for each AudioSource. open yields an
 * object only when a device and a context exist, and null otherwise, so the game can run silent.
 * update compares every source with its voice once per call: a changed play count starts the clip,
 * a source that no longer plays is stopped, and a voice whose source was not found is deleted.
 * Clips are loaded on first use and kept until the destructor.
 */
#include "platform/backends/desktop/sound_output.h"

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "platform/core/content_problems.h"
#include "platform/core/engine.h"
#include "platform/effects/audio_source.h"
#include "platform/settings/settings.h"

namespace platform::desktop {

namespace {

// The sound libraries below OpenAL write their own lines about a missing device to standard
// error; the player gets the one notice of open() instead.
ALCdevice* openQuietly() {
  // Flushed before and after the swap, so that buffered text ends up on the side where it was
  // written.
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  ALCdevice* device = alcOpenDevice(nullptr);
  std::fflush(stderr);
  if (saved >= 0) {
    // Puts the real standard error back, whether or not the device opened.
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  if (null >= 0) close(null);
  return device;
}

}  // namespace

std::unique_ptr<SoundOutput> SoundOutput::open(std::string assetsDir) {
  ALCdevice* device = openQuietly();
  ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
  // Reached with a null context when either step failed; what was created is released here, the
  // context before its device.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    std::cerr << "rooftop: no sound device: playing without sound\n";
    return nullptr;
  }
  return std::unique_ptr<SoundOutput>(new SoundOutput(std::move(assetsDir), device, context));
}

SoundOutput::SoundOutput(std::string assetsDir, ALCdevice* device, ALCcontext* context)
    : assetsDir_(std::move(assetsDir)), device_(device), context_(context) {}

SoundOutput::~SoundOutput() {
  // Sources go first: OpenAL refuses to delete a buffer that is still attached to one.
  for (auto& [key, v] : voices_) alDeleteSources(1, &v.source);
  for (auto& [name, b] : buffers_)
    if (b) alDeleteBuffers(1, &b);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

ALuint SoundOutput::buffer(Engine& engine, const std::string& clip) {
  auto it = buffers_.find(clip);
  if (it != buffers_.end()) return it->second;
  // 0 stands for a clip that cannot be played.
  ALuint id = 0;
  const std::string path = assetsDir_ + "/" + clip;
  SDL_AudioSpec wav;  // the file's sample layout
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(path.c_str(), &wav, &data, &length)) {
    ALenum format = 0;
    if (wav.format == AUDIO_S16LSB)
      format = wav.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    if (wav.format == AUDIO_U8) format = wav.channels == 2 ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    if (format && wav.channels <= 2) {
      alGenBuffers(1, &id);
      alBufferData(id, format, data, static_cast<ALsizei>(length), wav.freq);
    } else {
      tellContentProblem(&engine.log(),
                         "sound: \"" + clip + "\" is not 8 or 16-bit mono or stereo; not played");
    }
    // alBufferData has copied the samples, so SDL's memory can go.
    SDL_FreeWAV(data);
  } else {
    tellContentProblem(&engine.log(),
                       "sound: \"" + path + "\" cannot be read as WAV (" + SDL_GetError() + ")");
  }
  // A failure is stored too, so a bad clip is reported once and not read again at each play.
  buffers_[clip] = id;
  return id;
}

void SoundOutput::update(Engine& engine) {
  // A paused game holds every voice where it is, and lets it go on where it stopped.
  if (engine.paused() != paused_) {
    paused_ = engine.paused();
    for (auto& [key, v] : voices_) {
      ALint state = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      if (paused_ && state == AL_PLAYING) alSourcePause(v.source);
      if (!paused_ && state == AL_PAUSED) alSourcePlay(v.source);
    }
  }
  // While paused nothing below runs, so new plays and removed sources are handled after the game
  // goes on.
  if (paused_) return;
  // The player's settings: sound on or off, and the loops' own volume.
  const PlayerSettings chosen =
      engine.hasSettings() ? engine.settings().values() : PlayerSettings{};
  for (auto& [key, v] : voices_) v.seen = false;
  engine.findObjectsOfType(sources_);
  for (AudioSource* a : sources_) {
    Voice& v = voices_[a];
    // Voices are keyed by address, and a new AudioSource may get the address of a deleted one; the
    // handle to the old owner tells them apart.
    if (v.source && !v.owner.live()) {
      // A new source where a removed one was.
      alSourceStop(v.source);
      v.playCount = 0;
    }
    if (!v.source) alGenSources(1, &v.source);
    v.owner = a;
    v.seen = true;
    // OpenAL needs a pitch above zero.
    alSourcef(v.source, AL_PITCH, a->pitch > 0.01f ? a->pitch : 0.01f);
    const float volume = (a->volume < 0 ? 0 : a->volume) * (a->loop ? chosen.loopVolume : 1.0f);
    // Sound switched off only mutes: voices run on and are heard in place when it is switched back
    // on.
    alSourcef(v.source, AL_GAIN, chosen.sound ? volume : 0.0f);
    alSourcei(v.source, AL_LOOPING, a->loop ? AL_TRUE : AL_FALSE);
    // Comparing counts catches a restart of a clip that is still playing, which isPlaying alone
    // would not show.
    if (a->playCount() != v.playCount) {
      v.playCount = a->playCount();
      if (ALuint b = buffer(engine, a->clip.name)) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(b));
        alSourcePlay(v.source);
      }
    } else if (!a->isPlaying()) {
      ALint state = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) alSourceStop(v.source);
    }
  }
  // Sources gone with their objects, or on hidden objects, fall silent.
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.seen && it->second.owner.live()) {
      ++it;
      continue;
    }
    // erase returns the next voice, so the loop advances here without ++it.
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    it = voices_.erase(it);
  }
}

}  // namespace platform::desktop
