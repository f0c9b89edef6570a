/*
 * Looks an object up by name, takes its Button and tries to click it, and turns the first of these
 * steps that fails into a sentence callers can put in their own error.
 */
#include "apps/press_button.h"

#include "apps/object_lookup.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace app {

std::string pressButton(platform::Engine& engine, std::string_view name) {
  platform::SceneObject* target = lookUpObject(engine, name);
  if (!target)
    return "no object \"" + std::string(name) + "\" in the scene \"" + engine.sceneName() + "\"";
  auto* button = target->getComponent<platform::Button>();
  if (!button) return "\"" + target->path() + "\" is not a button";
  platform::Button::ClickResult result = button->tryClick();
  if (result != platform::Button::ClickResult::Clicked)
    return "\"" + target->path() + "\": " + platform::Button::resultText(result);
  return "";
}

}  // namespace app
