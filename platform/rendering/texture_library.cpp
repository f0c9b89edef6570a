#include "platform/rendering/texture_library.h"

namespace platform {

namespace {
// Headless pictures hold no pixels; a named asset gets a nominal size until a backend loads it.
constexpr int kNominalSize = 256;
}  // namespace

std::map<std::string, std::unique_ptr<Texture>, std::less<>>& TextureLibrary::textures() {
  static std::map<std::string, std::unique_ptr<Texture>, std::less<>> all;
  return all;
}

const Texture* TextureLibrary::find(std::string_view name) {
  if (name == Texture::whiteTexture()->name()) return Texture::whiteTexture();
  auto& all = textures();
  auto it = all.find(name);
  return it == all.end() ? nullptr : it->second.get();
}

const Texture* TextureLibrary::get(std::string_view name) {
  if (name.empty()) return nullptr;
  if (const Texture* t = find(name)) return t;
  auto made = std::make_unique<Texture>(std::string(name), kNominalSize, kNominalSize);
  const Texture* t = made.get();
  textures().emplace(std::string(name), std::move(made));
  return t;
}

}  // namespace platform
