/*
 * Loads pictures into OpenGL textures on first request and answers later requests from a map keyed
 * by name. An entry is stored before loading is tried, so a failure leaves an entry with id 0 that
 * is returned from then on without a second report.
 */
#include "platform/backends/desktop/interface/sprite_textures.h"

#include <stb_image.h>
#include <algorithm>

#include "platform/backends/desktop/gl.h"

namespace platform::desktop {

// Entries without a texture have id 0 and are skipped, so no GL call is made if nothing was
// loaded.
SpriteTextures::~SpriteTextures() {
  for (auto& [name, t] : textures_)
    if (t.id) glDeleteTextures(1, &t.id);
}

const SpriteTextures::Texture& SpriteTextures::get(const std::string& assetsDir,
                                                   const std::string& name, const Report& report,
                                                   bool bottomRowFirst) {
  auto found = textures_.find(name);
  if (found != textures_.end()) return found->second;
  // The name alone is the key: the first call's folder and row order hold for later calls.
  // References handed out stay valid as the map grows.
  Texture& t = textures_[name];
  if (!loading_) return t;
  // A picture is named inside the assets folder; a name that climbs out of it is refused.
  if (name.find("..") != std::string::npos || (!name.empty() && name.front() == '/')) {
    report("interface picture \"" + name + "\": not a name inside the assets folder");
    return t;
  }
  const std::string path = assetsDir + "/" + name;
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds, which the row size and upload format below
  // rely on.
  stbi_uc* pixels = stbi_load(path.c_str(), &t.width, &t.height, &channels, 4);
  if (!pixels) {
    report("interface picture \"" + path + "\" cannot be read: " + stbi_failure_reason());
    return t;
  }
  if (bottomRowFirst) {
    const size_t row = static_cast<size_t>(t.width) * 4;
    // Swaps rows from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places and row 2
    // stays.
    for (int top = 0, bottom = t.height - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(pixels + static_cast<size_t>(top) * row,
                       pixels + static_cast<size_t>(top + 1) * row,
                       pixels + static_cast<size_t>(bottom) * row);
  }
  GLint previous = 0;
  // Remembered so that the caller's texture binding can be put back after the upload.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // Needs the base level uploaded first; the minifying filter samples mipmaps, and the texture
  // would be incomplete without them.
  glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  stbi_image_free(pixels);
  return t;
}

}  // namespace platform::desktop
