/*
 * Hands out one shared material per name from a single map, making it on the first request.
 */
#include "platform/rendering/material_library.h"

namespace platform {

std::map<std::string, std::unique_ptr<Material>, std::less<>>& MaterialLibrary::materials() {
  // Allocated and never deleted, so the materials stay valid even while other statics are
  // destroyed at exit.
  static auto* all = new std::map<std::string, std::unique_ptr<Material>, std::less<>>();
  return *all;
}

Material* MaterialLibrary::find(std::string_view name) {
  auto& all = materials();
  auto it = all.find(name);
  return it == all.end() ? nullptr : it->second.get();
}

Material& MaterialLibrary::get(std::string_view name) {
  if (Material* m = find(name)) return *m;
  auto made = std::make_unique<Material>(std::string(name));
  Material& m = *made;
  materials().emplace(std::string(name), std::move(made));
  return m;
}

}  // namespace platform
