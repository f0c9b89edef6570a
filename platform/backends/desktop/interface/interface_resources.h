#pragma once
// What the interface's drawing shares: the fonts, the picture textures and where to report a
// picture that cannot be read.
#include <string>

#include "platform/backends/desktop/interface/interface_fonts.h"
#include "platform/backends/desktop/interface/sprite_textures.h"

namespace platform::desktop {

struct InterfaceResources {
  InterfaceFonts fonts;
  SpriteTextures sprites;
  std::string assetsDir;
  SpriteTextures::Report report;

  const SpriteTextures::Texture& sprite(const std::string& name) {
    return sprites.get(assetsDir, name, report);
  }
};

}  // namespace platform::desktop
