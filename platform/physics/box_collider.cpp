/*
 * Passes a collider's lifecycle events and edits on to the physics world, which owns its state and
 * nulls state_ on unregistering. Without that state there is nothing to update, since joining
 * reads the fields afresh.
 */
#include "platform/physics/box_collider.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_internal.h"

namespace platform {

ROOFTOP_DEFINE_COMPONENT(BoxCollider)

void BoxCollider::describe(Describe<BoxCollider>& d) {
  d.field("size", &BoxCollider::size);
  d.field("center", &BoxCollider::center);
  d.field("isTrigger", &BoxCollider::isTrigger);
}

BoxCollider::~BoxCollider() {
  // Already null if onRemoved() ran; false stops the world from rebinding an object that may be
  // half destroyed.
  if (state_) state_->world->unregister(*state_, false);
}

BoxCollider::State& BoxCollider::ensureState() {
  if (!state_) object().engine().physics().addCollider(*this);
  return *state_;
}

void BoxCollider::awake() {
  ensureState();
}

void BoxCollider::onEnable() {
  ensureState().world->participationChanged(*state_);
}

void BoxCollider::onDisable() {
  if (state_) state_->world->participationChanged(*state_);
}

void BoxCollider::fieldsChanged() {
  if (state_) state_->world->colliderChanged(*state_, false);
}

void BoxCollider::onObjectChanged(ObjectChange what) {
  // Only a placement sets the flag; other changes still queue a fixed collider.
  if (state_) state_->world->colliderChanged(*state_, what == ObjectChange::Placement);
}

void BoxCollider::onRemoved() {
  if (state_) state_->world->unregister(*state_, true);
}

}  // namespace platform
