#pragma once
// A box collider in the object's local space (scaled by the object's world scale). The physics
// world reads its fields when it joins and again only when told: code that writes `size`,
// `center` or `isTrigger` of a collider in the world calls fieldsChanged() after.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_world.h"

namespace platform {

class BoxCollider : public Component {
  ROOFTOP_COMPONENT(BoxCollider)
 public:
  Vec3 size = Vec3::one();
  Vec3 center;
  bool isTrigger = false;  // a volume: reports entering, pushes nothing

  ~BoxCollider() override;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onRemoved() override;
  // Tells the physics world to read `size`, `center` and `isTrigger` again (at its next sync).
  void fieldsChanged() override;
  void onObjectChanged(ObjectChange what) override;

  struct State;
  State* state() const { return state_; }

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  State& ensureState();
  State* state_ = nullptr;  // owned by the physics world
};

}  // namespace platform
