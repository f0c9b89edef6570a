#pragma once
// The named pictures of the run that cameras draw into and interface pictures show (the shop's
// and the reward screen's previews); each name is one picture, made on first use, alive until
// the program ends.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rendering/render_texture.h"

namespace platform {

class RenderTextureLibrary {
 public:
  // Size of a picture made without one, in pixels.
  static constexpr int kDefaultSize = 512;

  // The picture of that name (made now when new). Empty names have none.
  static RenderTexture* get(std::string_view name);
  static RenderTexture* find(std::string_view name);  // nullptr when never made

 private:
  static std::map<std::string, std::unique_ptr<RenderTexture>, std::less<>>& pictures();
};

}  // namespace platform
