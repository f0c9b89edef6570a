/*
 * Resolves a console name by trying three searches in turn, from the engine's own to a walk of the
 * whole scene tree that disregards active flags.
 */
#include "apps/object_lookup.h"

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace app {

namespace {

// Goes depth first: an object is tested before its children, and its whole subtree before its next
// sibling. The tree keeps ownership of the result.
platform::SceneObject* findAny(const std::vector<std::unique_ptr<platform::SceneObject>>& list,
                               std::string_view name) {
  for (const auto& object : list) {
    if (object->name() == name) return object.get();
    if (platform::SceneObject* found = findAny(object->children(), name)) return found;
  }
  return nullptr;
}

}  // namespace

platform::SceneObject* lookUpObject(const platform::Engine& engine, std::string_view name) {
  if (name.empty()) return nullptr;
  if (platform::SceneObject* active = engine.find(name)) return active;
  if (platform::SceneObject* byPath = engine.findPath(name)) return byPath;
  return findAny(engine.roots(), name);
}

}  // namespace app
