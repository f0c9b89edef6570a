#pragma once
// Test scenes for runners: a runner laid out as the game expects, course pieces as boxes, and a
// counter of physics steps. Header-only, so any test program can use it.
//
// Runner layout: the root (named "Player" unless told otherwise) on physics layer 8 with a box
// collider and a rigid body; child 0 is the model holder, whose child 0 is the leader marker and
// child 1 the animated model with its animation controller. The runner component is added last,
// by a callback or as a kind, once the layout stands.
#include <functional>
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"

namespace test_support {

struct RunnerRigOptions {
  std::string name = "Player";
  platform::Vec3 position;
  platform::Vec3 colliderSize{0.5f, 1.0f, 0.5f};
  float mass = 1;
  // Off by default: a runner that does not move by itself keeps exact distances to the course
  // until its own pushes move it.
  bool useGravity = false;
  int layer = 8;
};

struct RunnerRig {
  platform::SceneObject* root = nullptr;
  platform::SceneObject* holder = nullptr;
  platform::SceneObject* leader = nullptr;
  platform::SceneObject* model = nullptr;
  platform::RigidBody* body = nullptr;
  platform::BoxCollider* collider = nullptr;
  platform::Animator* animator = nullptr;
};

// Builds the runner; `attach` adds the runner component to the root (may be empty).
inline RunnerRig buildRunnerRig(platform::Engine& engine, const RunnerRigOptions& options,
                                const std::function<void(platform::SceneObject&)>& attach = {}) {
  RunnerRig rig;
  rig.root = &engine.createObject(options.name);
  rig.root->setLayer(options.layer);
  rig.root->setPosition(options.position);
  rig.collider = &rig.root->addComponent<platform::BoxCollider>();
  rig.collider->size = options.colliderSize;
  rig.body = &rig.root->addComponent<platform::RigidBody>();
  rig.body->mass = options.mass;
  rig.body->useGravity = options.useGravity;
  rig.body->freezeRotation = true;
  rig.holder = &engine.createObject("ModelHolder", rig.root);
  rig.leader = &engine.createObject("Leader", rig.holder);
  rig.model = &engine.createObject("Model", rig.holder);
  rig.animator = &rig.model->addComponent<platform::Animator>();
  if (attach) attach(*rig.root);
  return rig;
}

// The same, with a runner component of kind T; returns it.
template <class T>
T& buildRunner(platform::Engine& engine, const RunnerRigOptions& options,
               RunnerRig* rig = nullptr) {
  T* runner = nullptr;
  RunnerRig built = buildRunnerRig(engine, options, [&runner](platform::SceneObject& root) {
    runner = &root.addComponent<T>();
  });
  if (rig) *rig = built;
  return *runner;
}

// A static box collider: a course piece named and layered as the game recognises it.
inline platform::SceneObject& addBox(platform::Engine& engine, std::string name,
                                     const platform::Vec3& center, const platform::Vec3& size,
                                     int layer = 0, platform::SceneObject* parent = nullptr,
                                     bool trigger = false) {
  platform::SceneObject& box = engine.createObject(std::move(name), parent);
  box.setLayer(layer);
  box.setPosition(center);
  auto& collider = box.addComponent<platform::BoxCollider>();
  collider.size = size;
  collider.isTrigger = trigger;
  return box;
}

// A box whose face towards the world origin lies exactly `distance` from it along `axis`
// (a unit world axis): the box spans distance..3*distance along the axis, so its centre and
// half size are exact multiples of `distance` and the face needs no rounding. Across the axis
// it measures `across` (centred on the origin's line). Rays cast from the origin along the axis
// meet it at exactly `distance`.
inline platform::SceneObject& addBoxAt(platform::Engine& engine, std::string name,
                                       const platform::Vec3& axis, float distance, int layer = 0,
                                       float across = 1, platform::SceneObject* parent = nullptr) {
  const float depth = 2 * distance;
  const platform::Vec3 center = axis * depth;
  const platform::Vec3 size{axis.x != 0 ? depth : across, axis.y != 0 ? depth : across,
                            axis.z != 0 ? depth : across};
  return addBox(engine, std::move(name), center, size, layer, parent);
}

// Counts physics steps, so a test can run exactly as many as it needs.
class StepCounter : public platform::Component {
  ROOFTOP_COMPONENT(StepCounter)
 public:
  int steps = 0;
  void fixedUpdate() override { ++steps; }
};

inline const platform::TypeInfo& StepCounter::staticType() {
  static const platform::TypeInfo info = platform::TypeInfo::build<StepCounter>("StepCounter");
  return info;
}
inline void StepCounter::describe(platform::Describe<StepCounter>& d) {
  d.field("steps", &StepCounter::steps);
}

// Runs frames until `count` more physics steps have run (the frame that holds the last one is
// finished: timers, late frame and end-of-frame removals included).
inline void runSteps(platform::Engine& engine, StepCounter& counter, int count) {
  const int target = counter.steps + count;
  for (int guard = 0; counter.steps < target && guard < 100000; ++guard) engine.frame();
}

}  // namespace test_support
