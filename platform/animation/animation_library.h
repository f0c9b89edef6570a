#pragma once
// Controller and clip files by path relative to the assets folder, each read and checked once
// per engine and shared by every animator that names it. Their documents are parsed once for the
// process (ParsedFiles), and clips (the bulk) are also made once for the process while their
// file's text is unchanged, so that a scene reload or the next race does not make them again.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/pose_audience.h"

namespace platform {

class AnimationLibrary {
 public:
  explicit AnimationLibrary(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
  // Throw ContentError naming the file (and the place in it) when it cannot be read or is
  // malformed; a file that failed once fails again with the same message, unread.
  const AnimatorController& controller(std::string_view file);
  const AnimationClip& clip(std::string_view file);
  // Made from text (tests, tools) and registered under `file`; replaces nothing already read.
  const AnimatorController& addController(const std::string& file, std::string_view jsonText);
  const AnimationClip& addClip(const std::string& file, std::string_view jsonText);
  // The cameras that draw this frame, for the animators that pose only what is seen.
  PoseAudience& audience() { return audience_; }

 private:
  template <class T>
  struct Entry {
    std::shared_ptr<const T> value;
    std::string error;
  };
  std::shared_ptr<const nlohmann::json> read(const std::string& file) const;
  template <class T, class Make>
  const T& cached(std::map<std::string, Entry<T>, std::less<>>& entries, std::string_view file,
                  const Make& make);
  std::string assetsDir_;
  std::map<std::string, Entry<AnimatorController>, std::less<>> controllers_;
  std::map<std::string, Entry<AnimationClip>, std::less<>> clips_;
  PoseAudience audience_;
};

}  // namespace platform
