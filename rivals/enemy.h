#pragma once
// A rival runner: looks around with ray casts on every physics step and answers with runs,
// jumps, climbs, slides, vaults, boost jumps and wall runs of its own strengths. It never steers;
// its only sideways motion is the random push a jump may give.
#include "platform/core/math.h"
#include "platform/physics/ray_hit.h"
#include "runner/runner_body.h"

namespace game {

class Enemy : public RunnerBody {
  ROOFTOP_COMPONENT(Enemy)
 public:
  // Raises Speed by the stage number and binds the model and the rigid body.
  void start() override;
  // The locomotion step, steps 1 to 8 in order.
  void fixedUpdate() override;
  // The end of a contact with a grille throws the rival into a jump.
  void onContactEnded(platform::SceneObject& other) override;
  // Billboard speed-up, then the finish line.
  void onTriggerEntered(platform::SceneObject& other) override;

  // Moves. Each runs within a physics step or a contact report, so the step time is the
  // physics step length.
  void Jump();  // nothing at all while Onetime is clear
  void BoostJump();
  void IncSpeed(float speed);  // speed level clamped to 1..4, used as multiplier
  void LeftRightJump();
  void OneTimeTrue();
  // Respawn at the nearest child of "Spawns", the earliest child on a tie.
  void FogCollide();

 private:
  // Steps 6 and 7: one side ray. `side` is the wall run flag of that side, `otherSide` the
  // opposite one; `wallRunParam` the animation bool of that side.
  void wallRunSide(const platform::Vec3& direction, bool& side, bool otherSide, int wallRunParam);

  void addForce(const platform::Vec3& force);
  void addImpulse(const platform::Vec3& impulse);
  void setAnimBool(int id, bool value);
  void setAnimFloat(int id, float value);
  void fireAnimTrigger(int id);
  bool animBool(int id) const;
  float distanceTo(const platform::RayHit& hit) const;

  bool reportedNoSpawns_ = false;  // the missing respawn points are logged once per rival
};

}  // namespace game
