/*
 * Owns the named pictures in one map; get goes through find first, so repeated calls with a name
 * return the same object.
 */
#include "platform/rendering/render_texture_library.h"

namespace platform {

std::map<std::string, std::unique_ptr<RenderTexture>, std::less<>>&
RenderTextureLibrary::pictures() {
  static std::map<std::string, std::unique_ptr<RenderTexture>, std::less<>> all;
  return all;
}

RenderTexture* RenderTextureLibrary::find(std::string_view name) {
  auto& all = pictures();
  auto it = all.find(name);
  return it == all.end() ? nullptr : it->second.get();
}

RenderTexture* RenderTextureLibrary::get(std::string_view name) {
  if (name.empty()) return nullptr;
  if (RenderTexture* t = find(name)) return t;
  auto made = std::make_unique<RenderTexture>(kDefaultSize, kDefaultSize, std::string(name));
  // Taken before the move empties made; the picture stays where it is on the heap as the map
  // grows.
  RenderTexture* t = made.get();
  pictures().emplace(std::string(name), std::move(made));
  return t;
}

}  // namespace platform
