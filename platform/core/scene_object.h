#pragma once
// A scene object: name, tag, physics layer, active flags, ordered children, transform and the
// components hung on it. Objects are owned by the engine (roots) or by their parent.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace platform {

class Component;
class Engine;
enum class ObjectChange;  // component.h

class SceneObject {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  int layer() const { return layer_; }
  void setLayer(int layer);

  // Own flag (show/hide) and the effective one: active only while every ancestor is active too.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  // Hierarchy. Children keep their order; a removed child stays in place until the frame ends.
  SceneObject* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* child(int index) const;  // nullptr when out of range
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  SceneObject* findChild(std::string_view name) const;  // direct child by exact name
  // Path of child names separated by '/', each step a name or, as a whole number, a position.
  SceneObject* findPath(std::string_view path) const;
  // Path from the root object, names joined by '/'.
  std::string path() const;

  // Transform. Local values are relative to the parent; world values are derived.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& r);
  void setLocalScale(const Vec3& s);
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);
  Vec3 forward() const { return rotation().rotate(Vec3::forward()); }
  Vec3 up() const { return rotation().rotate(Vec3::up()); }
  Vec3 right() const { return rotation().rotate(Vec3::right()); }
  // Changes whenever this object's world placement may have changed (own or an ancestor's).
  unsigned long transformStamp() const;
  // The newest stamp handed out to any object: unchanged means no placement changed anywhere.
  static unsigned long latestStamp();

  // Components, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* getComponent() const;
  template <class T, class... Args>
  T& addComponent(Args&&... args);
  Component& attachComponent(std::unique_ptr<Component> component);

  bool removalPending() const { return removalPending_; }
  std::shared_ptr<const Liveness> liveness() const { return liveness_; }

 private:
  friend class Engine;
  friend class Component;
  void adoptChild(std::unique_ptr<SceneObject> child);  // appended as the last child
  std::unique_ptr<SceneObject> releaseChild(SceneObject* child);
  void refreshActiveInHierarchy(bool parentActive);
  void tellComponents(ObjectChange what);
  // Adds or drops a component of a watching class from the list that hears of changes.
  void setWatcher(Component& component, bool watching);
  void forgetWatcher(const Component& component);

  // What placing the object reads and writes comes first, together.
  Engine& engine_;
  SceneObject* parent_ = nullptr;
  unsigned long ownStamp_ = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool removalPending_ = false;
  bool watched_ = false;  // watchers_ is not empty
  // The world placement, worked out from the ancestors' on first use and kept until this object
  // or an ancestor is placed again. A valid cache implies valid caches up the chain, so an
  // invalid object's whole subtree is invalid too. Watching components hear of a placement when
  // the cache goes invalid: one that reads the placement again after each notice hears of every
  // later change.
  mutable bool worldValid_ = false;
  // Some child worked out its world placement since this object's was last invalidated: only
  // then does invalidating reach down the children.
  mutable bool childWorldValid_ = false;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::one();
  struct WorldPlacement {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
  };
  mutable WorldPlacement world_;
  const WorldPlacement& world() const;
  void invalidateWorld();

  std::string name_;
  std::string tag_ = "Untagged";
  // The components of classes that override onObjectChanged, in the order of `components_`,
  // less those that asked not to hear of changes for now.
  std::vector<Component*> watchers_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<Liveness> liveness_ = std::make_shared<Liveness>();
};

}  // namespace platform

#include "platform/core/component.h"

namespace platform {

template <class T>
T* SceneObject::getComponent() const {
  for (const auto& c : components_)
    if (isKind<T>(*c)) return static_cast<T*>(c.get());
  return nullptr;
}

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  return static_cast<T&>(attachComponent(std::move(component)));
}

}  // namespace platform
