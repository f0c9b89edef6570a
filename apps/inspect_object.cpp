/*
 * Builds the console's answer about one scene object as ordered JSON. The object's own state comes
 * first, then entries that depend on which interface or animation components it has, then the
 * fields of each component, read through its type description. Numbers go in as they are and are
 * shortened in one pass at the end.
 */
#include "apps/inspect_object.h"

#include <string>

#include "platform/animation/animator.h"
#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_box.h"
#include "platform/ui/text.h"

namespace app {

Answer inspectObject(const platform::SceneObject& object) {
  Answer out;
  out["name"] = object.name();
  out["path"] = object.path();
  out["activeSelf"] = object.activeSelf();
  out["active"] = object.activeInHierarchy();
  platform::Vec3 p = object.position();
  out["position"] = Answer::array({p.x, p.y, p.z});
  // Children are given by name and not as nested answers, so the answer covers one object however
  // deep the tree below it is.
  Answer children = Answer::array();
  for (const auto& child : object.children()) children.push_back(child->name());
  out["children"] = std::move(children);
  if (auto* text = object.getComponent<platform::Text>()) out["text"] = text->text;
  if (auto* image = object.getComponent<platform::Image>()) out["fill"] = image->fillAmount;
  if (auto* button = object.getComponent<platform::Button>())
    out["interactable"] = button->interactable;
  // The current state by name and every parameter with its value.
  if (auto* animator = object.getComponent<platform::Animator>())
    out["animator"] = animator->describeState();
  if (auto* rect = object.getComponent<platform::RectTransform>()) {
    const platform::Backend& backend = object.engine().backend();
    const platform::Vec2 screen{static_cast<float>(backend.screenWidth()),
                                static_cast<float>(backend.screenHeight())};
    // When there is no box to report, the key is left out rather than filled with zeros.
    if (auto box = platform::screenFractions(*rect, screen))
      out["screenRect"] = Answer::array({box->x0, box->y0, box->x1, box->y1});
  }

  Answer components = Answer::object();
  Answer enabled = Answer::object();
  for (const auto& component : object.components()) {
    const platform::TypeInfo& type = component->typeInfo();
    std::string key = type.kind;
    // Looks for a free key from 2 upward: with "Image" and "Image (2)" taken, the third becomes
    // "Image (3)". Without it a later component would overwrite the fields of an earlier one of
    // its kind.
    for (int n = 2; components.contains(key); ++n) key = type.kind + " (" + std::to_string(n) + ")";
    Answer fields = Answer::object();
    for (const platform::FieldInfo& field : type.fields)
      fields[field.name] = Answer(field.write(*component));
    components[key] = std::move(fields);
    // Uses the same key as the fields, so the two objects can be matched entry by entry.
    enabled[key] = component->enabled();
  }
  out["components"] = std::move(components);
  out["enabled"] = std::move(enabled);
  // Has to come last to reach the component fields and the animator's values as well.
  tidyNumbers(out);
  return out;
}

}  // namespace app
