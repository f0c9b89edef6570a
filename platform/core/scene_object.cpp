/*
 * Keeps a tree of objects whose world placement and effective active flag derive from their
 * ancestors. Placement is lazy: a setter stores the local value, takes a new stamp and invalidates
 * the cached world values below it, and the next read rebuilds them from the ancestors down. The
 * active flag is pushed to the descendants at once. Watching components hear of layer and
 * placement changes through their own list.
 */
#include "platform/core/scene_object.h"

#include <algorithm>
#include <charconv>

#include "platform/core/engine.h"
#include "platform/core/type_info.h"

namespace platform {

namespace {
unsigned long stampCounter = 0;
unsigned long nextStamp() {
  return ++stampCounter;
}

// The whole step must be a number: "12" gives 12, while "2nd" fails despite its leading digit.
bool parseIndex(std::string_view step, int& index) {
  if (step.empty()) return false;
  auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
  return ec == std::errc() && end == step.data() + step.size();
}
}  // namespace

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), ownStamp_(nextStamp()), name_(std::move(name)) {}

// Handles share this record, so it outlives the object and they can still read that the target is
// gone.
SceneObject::~SceneObject() {
  liveness_->alive = false;
}

void SceneObject::setLayer(int layer) {
  // Clamped before the comparison: 40 is held as 31, so setting 40 again tells nobody.
  const int held = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
  if (held == layer_) return;
  layer_ = held;
  if (watched_) tellComponents(ObjectChange::Layer);
}

void SceneObject::tellComponents(ObjectChange what) {
  // Index loop: a handler may add a component, which hears of later changes only.
  for (size_t i = 0; i < watchers_.size(); ++i) watchers_[i]->onObjectChanged(what);
}

void SceneObject::setWatcher(Component& component, bool watching) {
  const bool listed = std::find(watchers_.begin(), watchers_.end(), &component) != watchers_.end();
  if (listed == watching) return;
  if (!watching) {
    forgetWatcher(component);
    return;
  }
  if (!component.typeInfo().watchesObject) return;  // nothing to hear with
  // In the order of the components: the place after the watchers that come before it.
  auto at = watchers_.begin();
  // With A, B and C attached and A and C listed, adding B steps past A, stops at B and inserts it
  // before C.
  for (const auto& c : components_) {
    if (c.get() == &component) break;
    if (at != watchers_.end() && *at == c.get()) ++at;
  }
  watchers_.insert(at, &component);
  watched_ = true;
}

void SceneObject::forgetWatcher(const Component& component) {
  std::erase(watchers_, &component);
  watched_ = !watchers_.empty();
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Components are told only when the effective flag flips: under an inactive parent, switching the
// own flag changes nothing for them.
void SceneObject::refreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  if (changed)
    for (auto& c : components_) engine_.componentStateChanged(*c);
  for (auto& child : children_) child->refreshActiveInHierarchy(now);
}

SceneObject* SceneObject::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

SceneObject* SceneObject::findChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

SceneObject* SceneObject::findPath(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty steps are skipped, so "/a//b" finds the same object as "a/b", and an empty path gives
    // this object.
    if (step.empty()) continue;
    SceneObject* next = at->findChild(step);
    int index = 0;
    // A name wins over a position: "2" means the third child only if no child is named "2".
    if (!next && parseIndex(step, index)) next = at->child(index);
    at = next;
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

void SceneObject::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  ownStamp_ = nextStamp();
  invalidateWorld();
}

void SceneObject::setLocalRotation(const Quat& r) {
  localRotation_ = r;
  ownStamp_ = nextStamp();
  invalidateWorld();
}

void SceneObject::setLocalScale(const Vec3& s) {
  localScale_ = s;
  ownStamp_ = nextStamp();
  invalidateWorld();
}

const SceneObject::WorldPlacement& SceneObject::world() const {
  if (worldValid_) return world_;
  if (!parent_) {
    world_ = {localPosition_, localRotation_, localScale_};
  } else {
    const WorldPlacement& p = parent_->world();
    // Scale, then rotate, then shift: under an unrotated parent at x 10 with scale 2, local x 1
    // lands at world x 12.
    world_.position = p.position + p.rotation.rotate(scaled(p.scale, localPosition_));
    world_.rotation = p.rotation * localRotation_;
    world_.scale = scaled(p.scale, localScale_);
    // Without this mark the parent's invalidateWorld would stop before its children and leave this
    // cache stale.
    parent_->childWorldValid_ = true;
  }
  worldValid_ = true;
  return world_;
}

void SceneObject::invalidateWorld() {
  if (!worldValid_) return;  // its subtree is invalid already
  // Cleared before the watchers are told, so a handler that reads the placement gets the new one
  // and makes the cache valid again for the next notice.
  worldValid_ = false;
  if (watched_) tellComponents(ObjectChange::Placement);
  if (!childWorldValid_) return;  // every child is invalid already
  childWorldValid_ = false;
  for (auto& child : children_) child->invalidateWorld();
}

Vec3 SceneObject::position() const {
  return world().position;
}

Quat SceneObject::rotation() const {
  return world().rotation;
}

Vec3 SceneObject::lossyScale() const {
  return world().scale;
}

void SceneObject::setPosition(const Vec3& world) {
  if (!parent_) {
    setLocalPosition(world);
    return;
  }
  // Undoes the steps of world() in reverse order: shift, rotation, then scale. An axis the parent
  // scales by 0 cannot be undone, so its local value becomes 0.
  Vec3 local = parent_->rotation().conjugate().rotate(world - parent_->position());
  Vec3 s = parent_->lossyScale();
  setLocalPosition(
      {s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0});
}

void SceneObject::setRotation(const Quat& world) {
  setLocalRotation(parent_ ? parent_->rotation().conjugate() * world : world);
}

unsigned long SceneObject::latestStamp() {
  return stampCounter;
}

unsigned long SceneObject::transformStamp() const {
  unsigned long stamp = 0;
  // Own stamps only grow, so while the chain of ancestors stays the same, placing any object in it
  // raises the sum.
  for (const SceneObject* at = this; at; at = at->parent_) stamp += at->ownStamp_;
  return stamp;
}

void SceneObject::adoptChild(std::unique_ptr<SceneObject> child) {
  child->parent_ = this;
  child->ownStamp_ = nextStamp();
  child->worldValid_ = true;  // so that the call below reaches the whole subtree
  child->invalidateWorld();
  SceneObject& c = *child;
  children_.push_back(std::move(child));
  // Comes last because it may tell the engine about components, which by then see the new parent
  // and its list of children.
  c.refreshActiveInHierarchy(activeInHierarchy_);
}

std::unique_ptr<SceneObject> SceneObject::releaseChild(SceneObject* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == child) {
      // Moved out before the erase, which would otherwise destroy the object; the caller becomes
      // its owner.
      auto owned = std::move(*it);
      children_.erase(it);
      owned->parent_ = nullptr;
      owned->worldValid_ = true;
      owned->invalidateWorld();
      return owned;
    }
  }
  return nullptr;
}

Component& SceneObject::attachComponent(std::unique_ptr<Component> component) {
  component->object_ = this;
  Component& c = *component;
  components_.push_back(std::move(component));
  if (c.typeInfo().watchesObject) {
    watchers_.push_back(&c);
    watched_ = true;
  }
  // Registered last, so the engine receives a component that already has its object and its place
  // in the lists.
  engine_.registerComponent(c);
  return c;
}

}  // namespace platform
