#pragma once
// A button: when clicked while active and interactable it calls its binding, a registered
// method of a component, with an optional whole-number argument.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"

namespace platform {

class Image;

struct ButtonBinding {
  Ref<Component> target;
  std::string method;
  std::optional<int> argument;
};

// {"target": "Canvas/GameManager", "kind": "GameManager", "method": "OffScripts", "arg": 1};
// "arg" is optional (a whole number, or true/false for a method that takes a bool). Checked when
// read: the component must exist and register that method, with an argument exactly when the
// method takes one.
template <>
struct FieldCodec<ButtonBinding> {
  static void read(ButtonBinding& v, const Json& j, LoadContext& ctx);
  static Json write(const ButtonBinding& v);
};

class Button : public Component {
  ROOFTOP_COMPONENT(Button)
 public:
  bool interactable = true;
  Ref<Image> targetGraphic;  // the background image
  std::vector<ButtonBinding> onClick;

  enum class ClickResult {
    Clicked,          // every live binding was called
    Inactive,         // the button's object is not active in the hierarchy
    Disabled,         // the Button component itself is switched off
    NotInteractable,  // `interactable` is false
  };
  // As a pointer would: calls every binding in order, but only on an object active in the
  // hierarchy, with the component enabled and interactable. A binding whose target is gone,
  // or whose method is not registered, is skipped with a log line. A handler may change
  // `onClick` or remove the button; the bindings called are those present at the click.
  ClickResult tryClick();
  bool click() { return tryClick() == ClickResult::Clicked; }
  static const char* resultText(ClickResult r);  // for the console's answer
};

}  // namespace platform
