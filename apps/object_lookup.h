#pragma once
// How the console names an object: the first active object of that name, as the game's own
// lookups find it, or a path from a root object, each step a child's name or, as a whole
// number, a child's position ("Canvas/WinPanel/Key1/2").
#include <string_view>

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace app {

// Tries, in order: the first active object of that name; the path; then the first object of
// that name even if hidden, so that hidden panels can be inspected and waited for. Nullptr when
// nothing answers to it.
platform::SceneObject* lookUpObject(const platform::Engine& engine, std::string_view name);

}  // namespace app
