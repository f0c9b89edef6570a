#pragma once
// Sound through OpenAL: every AudioSource of the open scene is followed each frame; a source
// that was started again (its play count went up) starts its clip from the beginning, one that
// was stopped stops, and loop, pitch and volume follow the component; the player's settings
// switch all sound off or on and scale the volume of the looping sounds. Clips are WAV files under
// the assets folder, loaded once. While the engine is paused every voice is paused with it.
// No sound device: open() says so once and gives none.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/core/ref.h"

namespace platform {
class AudioSource;
class Engine;
}  // namespace platform

namespace platform::desktop {

class SoundOutput {
 public:
  // Null after one notice on standard error when no sound device can be opened.
  static std::unique_ptr<SoundOutput> open(std::string assetsDir);
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  void update(Engine& engine);

 private:
  SoundOutput(std::string assetsDir, ALCdevice* device, ALCcontext* context);
  struct Voice {
    Ref<AudioSource> owner;
    ALuint source = 0;
    int playCount = 0;
    bool seen = false;
  };
  ALuint buffer(Engine& engine, const std::string& clip);

  std::string assetsDir_;
  ALCdevice* device_;
  ALCcontext* context_;
  std::unordered_map<std::string, ALuint> buffers_;  // 0: the clip could not be loaded
  std::unordered_map<const AudioSource*, Voice> voices_;
  std::vector<AudioSource*> sources_;
  bool paused_ = false;  // the engine was paused at the last update
};

}  // namespace platform::desktop
