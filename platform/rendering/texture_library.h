#pragma once
// The texture assets of the run by name, for scene files; each name is one texture, made on
// first use, alive until the program ends.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rendering/texture.h"

namespace platform {

class TextureLibrary {
 public:
  // The texture of that asset name ("white" is Texture::whiteTexture()). Empty names have none.
  static const Texture* get(std::string_view name);
  static const Texture* find(std::string_view name);  // nullptr when never made

 private:
  static std::map<std::string, std::unique_ptr<Texture>, std::less<>>& textures();
};

}  // namespace platform
