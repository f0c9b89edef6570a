#pragma once
// The fields, name tests and step pieces every runner shares, the player's and the rivals'. Each
// runner class writes its own locomotion step, moves and contacts on top of these; both steps run
// the same numbered steps, and where the two runner kinds follow one rule the piece is here.
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/physics/ray_hit.h"
#include "platform/physics/rigid_body.h"

namespace game {

class RaceLink;

class RunnerBody : public platform::Component {
 public:
  // Ray lengths of the locomotion step, in world units.
  static constexpr float kLookAhead = 200;     // the forward ray and the climb-top ray
  static constexpr float kLookDown = 200;      // the ground ray and the ledge ray
  static constexpr float kLookSideways = 400;  // the side rays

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
  bool wallRunArmed = true;  // "Onetime2": a wall run may begin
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

  // The locomotion step, every physics step, steps 1 to 11 in this order. Steps 3 to 6, 8, 9
  // and 10 are the runner kind's own (the pieces below); the others are the same for both.
  void fixedUpdate() override;

  // Moves the shared step pieces start; each runner kind has its own strengths.
  virtual void Jump() = 0;           // only while the move gate Onetime is open
  virtual void LeftRightJump() = 0;  // the jump off a wall at the end of a wall run
  virtual void FogCollide() = 0;     // back to the nearest of the runner kind's respawn points

  // The target of the delayed call "OneTimeTrue": opens the move gate again.
  void OneTimeTrue() { Onetime = true; }
  // Leaving a grille throws the runner forward into a jump, ready or not: the gate opens, the
  // push is own forward x (Speed x 0.5) x the physics step, then the jump. Other contacts are
  // ignored, and so are the contacts a respawn ended: put back on a respawn point, the runner
  // has not left the grille it fell from. Runs after the physics step whose contacts ended.
  void onContactEnded(platform::SceneObject& other) override;

 protected:
  // Registers the shared fields; each runner class calls it from its own describe().
  template <class D>
  static void describeShared(D& d);

  // --- The runner kind's own steps, in the order fixedUpdate runs them. -----------------------
  // 3 and 4. Forward ray: a forward jump towards a climbable wall or a climb, then the
  // obstacles ahead.
  virtual void lookAhead(float t) = 0;
  // 5 and 6. Ground ray, then the ledge test. Returns the last downward hit for the fog test,
  // or null when there is to be no fog test.
  virtual const platform::RayHit* groundAndLedge(platform::RayHit& ground, platform::RayHit& ledge,
                                                 float t) = 0;
  // 8. End of a climb.
  virtual void endOfClimb(float t) = 0;
  // 9 and 10. One side ray; the right side runs first.
  virtual void sideRay(bool rightSide, float t) = 0;

  // --- Steps both runner kinds take alike. -------------------------------------------------
  // 1. Model check: a model removed since (an outfit change, a rival's model swap) is found
  // again at its place in the layout.
  void rebindModelIfGone();
  // 2. Runners pass through each other.
  void letRunnersPassThrough();
  // 7. Fog below: the last downward hit of the step (null: no fog test), measured from where
  // the runner is now.
  void fogBelow(const platform::RayHit* lastDown);
  // 8. The top of a climb is reached: the pause after it begins.
  void finishClimb(float t);
  // 9 and 10. Along a wall within reach: the run begins once (while a run is armed), then
  // every step presses the runner down and drives it on, without multiplier. `running` is the
  // wall run flag of that side, `wallRunParam` its animation bool.
  void runAlongWall(bool& running, int wallRunParam, float t);
  // The wall run ends as the wall falls back out of reach, re-arming the move gate...
  void driftOffWall(bool& running);
  // ...or as the side ray finds nothing at all, which leaves the move gate as it is.
  void fallAwayFromWall(bool& running);
  // 11. Pause after a climb: one second of step time t, then a move may start again.
  void countClimbPause(float t);

  // Respawn: puts the runner on `point`; velocity, flags and animation stay as they are. The
  // contacts it had where it fell end in this physics step, as the move, not a run, parts them.
  void moveToRespawnPoint(const platform::SceneObject& point);

  // --- Pushes through the runner's own rigid body; nothing while it has none. --------------
  void addForce(const platform::Vec3& force);
  void addImpulse(const platform::Vec3& impulse);
  void setVelocity(const platform::Vec3& velocity);

  // --- Animation parameters on the animated model; nothing (false) while it has no controller.
  void setAnimBool(int id, bool value);
  void setAnimFloat(int id, float value);
  void fireAnimTrigger(int id);
  bool animBool(int id) const;

  // The straight distance from where the runner is now to a hit point.
  float distanceTo(const platform::RayHit& hit) const;

  // Respawn: fills `distance` and `Tempdistance` with the distances to the SpawnPositions the
  // runner gathered and returns the nearest, the earliest on a tie; null when there is none or
  // no distance compares (a position that is not a number).
  platform::SceneObject* nearestSpawnPosition();

  // The race this runner runs in: the first race controller on an active object that is not
  // being removed; null when the scene has none.
  RaceLink* race() const;

 private:
  // Put on a respawn point in this physics step: the contacts that end after it are the fall's.
  bool respawnedThisStep_ = false;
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
  d.field("Onetime2", &RunnerBody::wallRunArmed);
  d.field("LeftRight", &RunnerBody::LeftRight);
  d.field("timecheckCount", &RunnerBody::timecheckCount);
  d.field("ClimbObjects", &RunnerBody::ClimbObjects);
  d.field("distance", &RunnerBody::distance);
  d.field("Tempdistance", &RunnerBody::Tempdistance);
  d.field("SpawnPositions", &RunnerBody::SpawnPositions);
}

}  // namespace game
