#pragma once
// Shader-global values: textures every material can sample by property name.
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Texture;

class Shader {
 public:
  // By property name or by Material::propertyToID identifier; nullptr unsets it. The texture
  // must outlive its use as a global (a texture unsets itself when it is destroyed).
  static void setGlobalTexture(std::string_view name, const Texture* texture);
  static void setGlobalTexture(int propertyId, const Texture* texture);
  static const Texture* globalTexture(std::string_view name);  // nullptr when unset
  static const Texture* globalTexture(int propertyId);
  // Times a global of that property was set, for tests.
  static int globalSetCount(int propertyId);

  // Every global now set, for a drawing device: its property identifier and texture.
  template <class F>
  static void forEachGlobal(F&& visit) {
    for (const Global& g : globals())
      if (g.texture) visit(g.id, *g.texture);
  }

  static void forget(const Texture* texture);  // unsets every global that holds it

 private:
  struct Global {
    int id;
    const Texture* texture;
    int sets;
  };
  static std::vector<Global>& globals();
};

}  // namespace platform
