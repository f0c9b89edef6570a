#pragma once
// What the interface's drawing shares: the fonts, the picture textures, the cameras' pictures
// and where to report a picture that cannot be read.
#include <functional>
#include <string>

#include "platform/backends/desktop/interface/interface_fonts.h"
#include "platform/backends/desktop/interface/sprite_textures.h"

namespace platform {
class RenderTexture;
}

namespace platform::desktop {

// The GL texture (sRGB) of a camera's picture as last drawn, or 0 when there is none yet.
using PictureLookup = std::function<unsigned(const RenderTexture&)>;

struct InterfaceResources {
  InterfaceFonts fonts;
  SpriteTextures sprites;
  std::string assetsDir;
  SpriteTextures::Report report;
  PictureLookup picture;

  const SpriteTextures::Texture& sprite(const std::string& name) {
    return sprites.get(assetsDir, name, report);
  }
};

}  // namespace platform::desktop
