#pragma once
// A rival runner: looks around with ray casts on every physics step and answers with runs,
// jumps, climbs, slides, vaults, boost jumps and wall runs of its own strengths. It never steers;
// its only sideways motion is the random push a jump may give.
//
// Its locomotion step has the player's shape and numbering (runner/player.h); where a rival's
// rule differs, the step piece says so.
#include "platform/physics/ray_hit.h"
#include "runner/runner_body.h"

namespace game {

class Enemy : public RunnerBody {
  ROOFTOP_COMPONENT(Enemy)
 public:
  // Raises Speed by the stage number and binds the model and the rigid body.
  void start() override;
  // Billboard speed-up, then the finish line.
  void onTriggerEntered(platform::SceneObject& other) override;

  // Moves. Each runs within a physics step or a contact report, so the step time is the
  // physics step length.
  void Jump() override;  // nothing at all while Onetime is clear
  void BoostJump();
  void IncSpeed(float speed);  // speed level clamped to 1..4, used as multiplier
  void LeftRightJump() override;
  // Respawn at the nearest child of "Spawns", the earliest child on a tie.
  void FogCollide() override;

 private:
  // Its own steps of the locomotion step (RunnerBody::fixedUpdate), in the order they run.
  void lookAhead(float t) override;                             // 3. forward jump or climb
  void obstaclesAhead(const platform::RayHit& ahead, float t);  // 4. slide, vault, jump pad
  // 5 and 6. Returns the last downward hit for the fog test, or null when there is to be no
  // fog test.
  const platform::RayHit* groundAndLedge(platform::RayHit& ground, platform::RayHit& ledge,
                                         float t) override;
  void endOfClimb(float t) override;               // 8
  void sideRay(bool rightSide, float t) override;  // 9 and 10
  // After a respawn: a wall run the fall interrupted ends, without the jump off the wall.
  void endWallRunAtRespawn();

  static constexpr float kLedgeStep = 0.02f;     // how far a ledge step moves the rival on
  static constexpr float kStill = 0.01f;         // speed below which a rival is held still
  static constexpr float kHeldStillLift = 0.1f;  // seconds held still before a ledge step lifts

  bool reportedNoSpawns_ = false;  // the missing respawn points are logged once per rival
  // Seconds of ledge steps in a row in which the rival, in the air since a jump, was held still.
  float heldStillOnLedge_ = 0;
};

}  // namespace game
