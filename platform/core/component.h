#pragma once
// The base of every behaviour hung on a scene object, with the hooks the engine calls.
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/core/ref.h"
#include "platform/core/task.h"

namespace platform {

class Engine;
class SceneObject;
class TypeInfo;
class RenderTexture;

// What changed on a component's object (see Component::onObjectChanged).
enum class ObjectChange {
  Placement,  // its world placement: its own, or an ancestor's, or it moved to another parent
  Layer,
};

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Hooks. Only components on objects active in the hierarchy get them; update, fixedUpdate and
  // lateUpdate also need `enabled`. Contact and trigger reports reach disabled components too.
  virtual void awake() {}        // as soon as the object exists (loaded or made from a template)
  virtual void start() {}        // once, before the first frame or physics step it takes part in
  virtual void update() {}       // every frame
  virtual void fixedUpdate() {}  // every physics step, before the physics world moves
  virtual void lateUpdate() {}   // every frame, after timers and sequences
  // After the physics world moved; `other` may be removed by any handler, test liveness after.
  virtual void onContactEnded(SceneObject& /*other*/) {}
  virtual void onTriggerEntered(SceneObject& /*other*/) {}
  // After the camera on this object drew; must write `destination`.
  virtual void onRenderImage(RenderTexture& /*source*/, RenderTexture& /*destination*/) {}
  // Effective state changes: enabled and active in the hierarchy, or no longer.
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onRemoved() {}  // when the removal takes effect at the end of the frame
  // The object's world placement or layer may have changed. Only classes that override it get
  // it, at once, from inside the setter (a handler must not change the hierarchy).
  virtual void onObjectChanged(ObjectChange /*what*/) {}
  // A component of such a class hears of every change from when it is added. One that has no
  // use for the notices for a while stops them (false), and takes them up again (true): an
  // object placed every step then calls no handler at all.
  void hearObjectChanges(bool hear);

  // Some of the component's public fields were written from outside its own code. Scene and
  // template files, the console's `set` and animation clips call it after they write. Code that
  // writes a field of a component that keeps a copy of it elsewhere (a BoxCollider's `size`,
  // `center` and `isTrigger`, which the physics world reads only when told) calls it after the
  // write; without the call the change is not seen.
  virtual void fieldsChanged() {}

  // The type's registration: kind name, public fields and methods callable by name.
  virtual const TypeInfo& typeInfo() const = 0;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  SceneObject& object() const { return *object_; }
  Engine& engine() const;
  template <class T>
  T* getComponent() const;

  // Delayed and repeating calls of a registered method by name, in game time. Disabling the
  // component does not cancel them; removing it (or its object) does.
  void invoke(std::string_view method, float delay);
  // The first call comes after `delay` (in this frame's timer phase when 0), then every `rate`.
  void invokeRepeating(std::string_view method, float delay, float rate);
  void cancelInvoke(std::string_view method);  // every pending call of that name
  void cancelInvoke();                         // every pending call of this component
  bool isInvoking(std::string_view method) const;
  // The same, naming the method by its member where the caller knows it:
  // `invoke(&Player::OneTimeTrue, 0.2f)`. The member must be registered, under the name the
  // console and cancelInvoke by name see.
  template <class C>
  void invoke(void (C::*method)(), float delay) {
    invoke(registeredName(static_cast<void (Component::*)()>(method)), delay);
  }
  template <class C>
  void invokeRepeating(void (C::*method)(), float delay, float rate) {
    invokeRepeating(registeredName(static_cast<void (Component::*)()>(method)), delay, rate);
  }
  template <class C>
  void cancelInvoke(void (C::*method)()) {
    cancelInvoke(registeredName(static_cast<void (Component::*)()>(method)));
  }
  // Runs the coroutine up to its first wait; it ends with the component.
  void startSequence(Task task);

  bool removalPending() const { return removalPending_; }
  std::shared_ptr<const Liveness> liveness() const { return liveness_; }

 private:
  friend class Engine;
  friend class SceneObject;
  // The name this component's class registered `member` under; empty when it did not (the
  // call is then refused with a log line, as an unknown name is).
  std::string_view registeredName(void (Component::*member)()) const;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  bool awoken_ = false;
  bool effectiveEnabled_ = false;  // last state reported through onEnable/onDisable
  bool removalPending_ = false;
  std::shared_ptr<Liveness> liveness_ = std::make_shared<Liveness>();
};

}  // namespace platform

#include "platform/core/scene_object.h"

namespace platform {

// Whether a component is of kind T (its class or a class derived from it), without a
// dynamic_cast per call: a component whose registration is T's answers at once, and the answer
// for any other pair of registered kinds is worked out once per program and kept. A kind T
// without its own registration (an abstract base such as one shared by several runner classes)
// is tested by dynamic_cast. A class derived from a registered one registers itself too, or it
// counts as its base's kind.
bool isKindSlow(const Component& c, const TypeInfo& kind, bool (*test)(const Component&));

template <class T>
bool isKind(const Component& c) {
  if constexpr (std::is_base_of_v<T, Component>) {
    return true;
  } else if constexpr (requires { T::staticType(); } &&
                       std::is_same_v<decltype(&T::typeInfo), const TypeInfo& (T::*)() const>) {
    const TypeInfo& kind = T::staticType();
    if (&c.typeInfo() == &kind) return true;
    return isKindSlow(c, kind,
                      [](const Component& x) { return dynamic_cast<const T*>(&x) != nullptr; });
  } else {
    return dynamic_cast<const T*>(&c) != nullptr;
  }
}

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}
}  // namespace platform

// Declares the registration of a component class; pair with ROOFTOP_DEFINE_COMPONENT in its
// source file, where `static void describe(platform::Describe<Class>&)` lists its fields and
// methods.
#define ROOFTOP_COMPONENT(Class)                          \
 public:                                                  \
  static const ::platform::TypeInfo& staticType();        \
  const ::platform::TypeInfo& typeInfo() const override { \
    return staticType();                                  \
  }                                                       \
  static void describe(::platform::Describe<Class>& d);   \
                                                          \
 private:

namespace platform {
template <class T>
class Describe;
}
