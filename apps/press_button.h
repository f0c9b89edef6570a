#pragma once
// A click on a scene's button by the name of its object, as a pointer would make it: what the
// console's `press` does and how headless play starts the race.
#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace app {

// Clicks the Button on the object named `name` (looked up as the console names objects).
// Returns "" when it was clicked, else why not: no such object, no button on it, or the button
// is inactive, disabled or not interactable.
std::string pressButton(platform::Engine& engine, std::string_view name);

}  // namespace app
