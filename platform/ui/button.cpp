/*
 * Converts button bindings to and from JSON, and runs them when the button is clicked. Reading
 * resolves the target and checks method and argument up front, so a bad binding fails at load
 * rather than at the click. A binding keeps the method's name, not its MethodInfo, so tryClick
 * looks it up again each time.
 */
#include "platform/ui/button.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace platform {

ROOFTOP_DEFINE_COMPONENT(Button)

void Button::describe(Describe<Button>& d) {
  d.field("interactable", &Button::interactable);
  d.field("targetGraphic", &Button::targetGraphic);
  d.field("onClick", &Button::onClick);
}

// Each check relies on ctx.fail not returning: `it`, `target` and `m` are used right after their
// tests.
void FieldCodec<ButtonBinding>::read(ButtonBinding& v, const Json& j, LoadContext& ctx) {
  if (!j.is_object())
    ctx.fail("expected a button binding {\"target\", \"kind\", \"method\"}, found " +
             jsonTypeName(j));
  auto text = [&](const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
      ctx.fail(std::string("button binding needs \"") + key + "\" as a non-empty text");
    return it->get<std::string>();
  };
  std::string path = text("target");
  std::string kindName = text("kind");
  std::string method = text("method");

  std::optional<int> argument;
  // A null "arg" counts as left out.
  if (auto it = j.find("arg"); it != j.end() && !it->is_null()) {
    // Booleans are stored as 1 or 0, so true and 1 are the same from here on; a fraction such as
    // 1.5 is refused.
    if (it->is_boolean())
      argument = it->get<bool>() ? 1 : 0;
    else if (it->is_number_integer())
      argument = it->get<int>();
    else
      ctx.fail("button binding \"arg\" must be a whole number or true/false, found " +
               jsonTypeName(*it));
  }

  const TypeInfo* kind = ComponentRegistry::instance().find(kindName);
  Component* target = ctx.component(path, kind, kindName);
  if (!target) ctx.fail("button binding: no " + kindName + " at \"" + path + "\"");
  const MethodInfo* m = target->typeInfo().method(method);
  if (!m)
    ctx.fail("button binding: " + kindName + " has no method \"" + method + "\" callable by name");
  // These two tests ask whether an argument is present, not what it is: "arg": 0 or false still
  // counts as given.
  if (m->takes == MethodInfo::Takes::Nothing && argument)
    ctx.fail("button binding: " + kindName + "." + method + " takes no argument");
  if (m->takes != MethodInfo::Takes::Nothing && !argument)
    ctx.fail("button binding: " + kindName + "." + method + " needs an \"arg\"");

  // Assigned only after every check has passed, so a failed read leaves the old binding untouched.
  v.target = target;
  v.method = std::move(method);
  v.argument = argument;
}

// A target that is gone is written as null and without a "kind", since the kind comes from the
// live component. A boolean argument comes out as the number 1 or 0.
Json FieldCodec<ButtonBinding>::write(const ButtonBinding& v) {
  Json out = Json::object();
  Component* target = v.target.get();
  out["target"] = target ? Json(pathOf(&target->object())) : Json(nullptr);
  if (target) out["kind"] = target->typeInfo().kind;
  out["method"] = v.method;
  if (v.argument) out["arg"] = *v.argument;
  return out;
}

const char* Button::resultText(ClickResult r) {
  switch (r) {
    case ClickResult::Clicked:
      return "clicked";
    case ClickResult::Inactive:
      return "the button is not active";
    case ClickResult::Disabled:
      return "the button is disabled";
    case ClickResult::NotInteractable:
      return "the button is not interactable";
  }
  // Reached only by a value outside the enum; with no default case, compilers can warn about an
  // unhandled result.
  return "";
}

Button::ClickResult Button::tryClick() {
  // The order decides which reason is reported: a button both inactive and not interactable
  // answers Inactive.
  if (!object().activeInHierarchy()) return ClickResult::Inactive;
  if (!enabled()) return ClickResult::Disabled;
  if (!interactable) return ClickResult::NotInteractable;

  // A copy: a handler may rewrite onClick (or clear it) while we go through it.
  const std::vector<ButtonBinding> bindings = onClick;
  for (const ButtonBinding& b : bindings) {
    // Resolved anew for each binding, because an earlier handler may have removed this target.
    Component* target = b.target.get();
    if (!target) {
      engine().log().write("Button " + object().path() + ": the target of \"" + b.method +
                           "\" is gone");
      continue;
    }
    // `onClick` is public, so a binding set from code may never have passed the checks in read.
    const MethodInfo* m = target->typeInfo().method(b.method);
    if (!m) {
      engine().log().write("Button " + object().path() + ": " + target->typeInfo().kind +
                           " has no method \"" + b.method + "\"");
      continue;
    }
    MethodArg arg;
    if (b.argument) arg = MethodArg{MethodArg::Kind::Int, static_cast<double>(*b.argument)};
    m->call(*target, arg);
  }
  // Also the answer when `onClick` is empty or every binding was skipped.
  return ClickResult::Clicked;
}

}  // namespace platform
