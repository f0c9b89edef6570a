#pragma once
// The fields and name tests every runner shares, the player's and the rivals'. Each runner class
// writes its own locomotion, moves and contacts on top of these.
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"

namespace game {

class RunnerBody : public platform::Component {
 public:
  // Fields shared by both runner kinds, in declaration order.
  platform::Ref<platform::RigidBody> _rigidbody;  // the runner's own body
  float Speed = 0;                                // base running speed
  platform::Ref<platform::SceneObject> player;    // the animated model (child 1 of child 0)
  float multiplier = 1;
  float MoveSpeed = 1;
  bool Onetime = true;
  bool JumpCheck = false;
  bool JumpCheckForward = false;
  bool Left = false;
  bool Right = false;
  bool ClimbCheck = false;
  bool timeCheck = false;
  bool Onetime2 = true;
  bool LeftRight = false;
  float timecheckCount = 0;  // seconds
  std::vector<std::string> ClimbObjects = {"Building", "grilling", "SC_Prop_Construction",
                                           "SC_Prop_Roof_Entrance"};
  std::vector<float> distance;
  std::vector<float> Tempdistance;
  std::vector<platform::Ref<platform::SceneObject>> SpawnPositions;

  // Name begins with an entry of ClimbObjects, letter case ignored, entries tried in order.
  bool NameContains(const platform::SceneObject& object) const;
  // Name begins with `prefix`, letter case ignored.
  bool NameContain(std::string_view prefix, const platform::SceneObject& object) const;

  // The animated model: child 1 of child 0 of the runner, or null when the layout lacks it.
  platform::SceneObject* modelSlot() const;
  // The animated model's controller, or null while there is none.
  platform::Animator* animator() const;

 protected:
  // Registers the shared fields; each runner class calls it from its own describe().
  template <class D>
  static void describeShared(D& d);
};

template <class D>
void RunnerBody::describeShared(D& d) {
  d.field("_rigidbody", &RunnerBody::_rigidbody);
  // Backwards or beyond this the runner never reaches the finish.
  d.field("Speed", &RunnerBody::Speed, platform::FieldRange{0, 8000});
  d.field("player", &RunnerBody::player);
  d.field("multiplier", &RunnerBody::multiplier);
  d.field("MoveSpeed", &RunnerBody::MoveSpeed);
  d.field("Onetime", &RunnerBody::Onetime);
  d.field("JumpCheck", &RunnerBody::JumpCheck);
  d.field("JumpCheckForward", &RunnerBody::JumpCheckForward);
  d.field("Left", &RunnerBody::Left);
  d.field("Right", &RunnerBody::Right);
  d.field("ClimbCheck", &RunnerBody::ClimbCheck);
  d.field("timeCheck", &RunnerBody::timeCheck);
  d.field("Onetime2", &RunnerBody::Onetime2);
  d.field("LeftRight", &RunnerBody::LeftRight);
  d.field("timecheckCount", &RunnerBody::timecheckCount);
  d.field("ClimbObjects", &RunnerBody::ClimbObjects);
  d.field("distance", &RunnerBody::distance);
  d.field("Tempdistance", &RunnerBody::Tempdistance);
  d.field("SpawnPositions", &RunnerBody::SpawnPositions);
}

}  // namespace game
