/*
 * Keeps the shader globals in one list, searched in order by property identifier; the overloads by
 * name convert first and pass on. Unsetting leaves the entry in place with a null texture, so its
 * count carries on.
 */
#include "platform/rendering/shader.h"

#include "platform/rendering/material.h"

namespace platform {

std::vector<Shader::Global>& Shader::globals() {
  // Never destroyed: textures that are statics themselves unset their globals at exit.
  static auto* all = new std::vector<Global>();
  return *all;
}

void Shader::setGlobalTexture(std::string_view name, const Texture* texture) {
  setGlobalTexture(Material::propertyToID(name), texture);
}

void Shader::setGlobalTexture(int id, const Texture* texture) {
  for (auto& g : globals()) {
    if (g.id != id) continue;
    g.texture = texture;
    // Setting null counts too: a texture set and then unset gives 2.
    ++g.sets;
    return;
  }
  globals().push_back(Global{id, texture, 1});
}

const Texture* Shader::globalTexture(std::string_view name) {
  return globalTexture(Material::propertyToID(name));
}

const Texture* Shader::globalTexture(int id) {
  for (const auto& g : globals())
    if (g.id == id) return g.texture;
  return nullptr;
}

int Shader::globalSetCount(int id) {
  for (const auto& g : globals())
    if (g.id == id) return g.sets;
  return 0;
}

void Shader::forget(const Texture* texture) {
  // Runs through the whole list, since one texture may be set under several properties.
  for (auto& g : globals())
    if (g.texture == texture) g.texture = nullptr;
}

}  // namespace platform
