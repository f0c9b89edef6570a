#pragma once
// The player's runner: no steering input; every physics step it looks around with ray casts,
// recognises the course pieces by name and layer, and answers with pushes, flags, animation
// parameters and effects. It also dresses itself in the saved outfit and bracelets.
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/effects/particle_system.h"
#include "platform/physics/ray_hit.h"
#include "runner/runner_body.h"

namespace platform {
class Template;
}

namespace game {

class Player : public RunnerBody {
  ROOFTOP_COMPONENT(Player)
 public:
  template <class T>
  using Ref = platform::Ref<T>;
  using Effect = Ref<platform::ParticleSystem>;

  // --- Fields of the player's runner only (the shared ones are in RunnerBody). ---------------
  bool wasclimb = true;  // the last move was a climb: no landing effect
  Effect Run;            // running dust
  Effect jump;           // take-off when running off an edge
  Effect land;
  Effect jumpleft;   // leaving a left wall run
  Effect jumpright;  // leaving a right wall run
  Effect Speedup;
  Effect speedlines;
  Effect bigjump;
  std::vector<const platform::Template*> players;   // outfits, by the saved outfit number
  std::vector<const platform::Template*> Breclets;  // bracelet trails, by the saved trail number
  Ref<platform::SceneObject> lefthand;
  Ref<platform::SceneObject> righthand;
  float height = 0;  // world y at the previous late frame
  std::vector<Ref<platform::SceneObject>> Spawns;

  // --- Engine hooks. --------------------------------------------------------------------------
  void awake() override;  // puts on the saved outfit
  void start() override;
  void lateUpdate() override;  // the descent assist
  void onTriggerEntered(platform::SceneObject& other) override;

  // --- Moves. Impulses use the physics step length: every caller runs on a step or a contact.
  void Jump() override;
  void BoostJump();
  void IncSpeed(float speed);
  void LeftRightJump() override;

  // Back to the nearest respawn point ("Respawn"-tagged objects' children).
  void FogCollide() override;
  // Puts on the saved outfit and a bracelet on each hand.
  void ChangeCH();

 private:
  // Its own steps of the locomotion step (RunnerBody::fixedUpdate), in the order they run.
  void lookAhead(float t) override;                             // 3. forward jump or climb
  void obstaclesAhead(const platform::RayHit& ahead, float t);  // 4. slide, vault, jump pad
  // 5 and 6. Returns the last downward hit for the fog test, or null when there is to be no
  // fog test.
  const platform::RayHit* groundAndLedge(platform::RayHit& ground, platform::RayHit& ledge,
                                         float t) override;
  void endOfClimb(float t) override;               // 8
  void sideRay(bool rightSide, float t) override;  // 9 and 10: side fog, then wall runs

  void completeStage();
  platform::SceneObject* nearestRespawnPoint();

  Ref<platform::SceneObject> lastOutfit_;  // the copy the last ChangeCH put on
  bool warnedNoRespawn_ = false;
  bool warnedNoGameManager_ = false;
};

}  // namespace game
