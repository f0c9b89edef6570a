#include "runner/runner_body.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "runner/course_vocabulary.h"
#include "runner/race_link.h"

namespace game {

void RunnerBody::onContactEnded(platform::SceneObject& other) {
  // A runner that fell into fog from a grille (or beside one) and was put on its respawn point
  // has not left the grille running: without this, the jump off the grille, on top of the
  // velocity the respawn keeps, threw it 15 m and more above the respawn point.
  if (respawnedThisStep_) return;
  if (!NameContain(kGrillePrefix, other)) return;
  Onetime = true;
  // The step time is the physics step's: contacts are reported by the step that ended them.
  addImpulse(object().forward() * (Speed * 0.5f) * engine().time().fixedDeltaTime());
  Jump();
}

int RaceLink::PositionsLost = 0;

bool RunnerBody::NameContains(const platform::SceneObject& object) const {
  for (const auto& prefix : ClimbObjects)
    if (startsWithIgnoringCase(object.name(), prefix)) return true;
  return false;
}

bool RunnerBody::NameContain(std::string_view prefix, const platform::SceneObject& object) const {
  return startsWithIgnoringCase(object.name(), prefix);
}

platform::SceneObject* RunnerBody::modelSlot() const {
  platform::SceneObject* holder = object().child(0);
  return holder ? holder->child(1) : nullptr;
}

platform::Animator* RunnerBody::animator() const {
  platform::SceneObject* model = player.get();
  return model ? model->getComponent<platform::Animator>() : nullptr;
}

// The position is read afresh for every ray and test: a move earlier in the same step (a step
// onto a ledge, a respawn) is seen by every later one.
void RunnerBody::fixedUpdate() {
  const float t = engine().time().deltaTime();
  respawnedThisStep_ = false;

  // 1. Model check.
  rebindModelIfGone();

  // 2. Runners pass through each other.
  letRunnersPassThrough();

  // 3 and 4. Forward ray: jump towards a climbable wall or climb it, then the obstacles ahead.
  lookAhead(t);

  // 5 and 6. Ground ray, then the ledge test when airborne, climbing, pausing or gated.
  platform::RayHit ground;
  platform::RayHit ledge;
  const platform::RayHit* lastDown = groundAndLedge(ground, ledge, t);

  // 7. Fog below: measured from where the runner is now, whichever ray found the fog.
  fogBelow(lastDown);

  // 8. End of a climb.
  endOfClimb(t);

  // 9 and 10. Side rays, the right side first: a wall run that starts on the right keeps the
  // left from acting in the same step.
  sideRay(true, t);
  sideRay(false, t);

  // 11. Pause after a climb.
  countClimbPause(t);
}

void RunnerBody::rebindModelIfGone() {
  if (!player) player = modelSlot();
}

void RunnerBody::letRunnersPassThrough() {
  engine().physics().ignoreLayerCollision(kRunnerLayer, kRunnerLayer);
}

void RunnerBody::fogBelow(const platform::RayHit* lastDown) {
  if (lastDown && lastDown->object->name() == kFogBelow && distanceTo(*lastDown) < 1.5f)
    FogCollide();
}

void RunnerBody::finishClimb(float t) {
  ClimbCheck = false;
  timeCheck = true;
  addImpulse(object().forward() * 50 * t);
  addImpulse(object().up() * 50 * t);
  const AnimParams& anim = AnimParams::get();
  setAnimBool(anim.Climb, false);
  setAnimBool(anim.OnAir, false);
}

void RunnerBody::runAlongWall(bool& running, int wallRunParam, float t) {
  if (wallRunArmed) {
    running = true;
    Onetime = true;
    JumpCheck = true;
    wallRunArmed = false;
    LeftRight = true;
    const AnimParams& anim = AnimParams::get();
    setAnimBool(anim.OnAir, true);
    setAnimBool(wallRunParam, true);
  }
  addForce(-object().up() * 20 * t);
  addForce(object().forward() * Speed * t);
}

void RunnerBody::driftOffWall(bool& running) {
  running = false;
  Onetime = true;
  wallRunArmed = true;
  LeftRight = false;
  LeftRightJump();
}

void RunnerBody::fallAwayFromWall(bool& running) {
  running = false;
  wallRunArmed = true;
  LeftRight = false;
  LeftRightJump();
}

void RunnerBody::moveToRespawnPoint(const platform::SceneObject& point) {
  object().setPosition(point.position());
  respawnedThisStep_ = true;
}

void RunnerBody::countClimbPause(float t) {
  if (!timeCheck) return;
  timecheckCount += t;
  if (timecheckCount >= 1) {
    timeCheck = false;
    Onetime = true;
    timecheckCount = 0;
  }
}

void RunnerBody::addForce(const platform::Vec3& force) {
  if (platform::RigidBody* body = _rigidbody.get()) body->addForce(force);
}

void RunnerBody::addImpulse(const platform::Vec3& impulse) {
  if (platform::RigidBody* body = _rigidbody.get()) body->addImpulse(impulse);
}

void RunnerBody::setVelocity(const platform::Vec3& velocity) {
  if (platform::RigidBody* body = _rigidbody.get()) body->setVelocity(velocity);
}

void RunnerBody::setAnimBool(int id, bool value) {
  if (platform::Animator* a = animator()) a->setBool(id, value);
}

void RunnerBody::setAnimFloat(int id, float value) {
  if (platform::Animator* a = animator()) a->setFloat(id, value);
}

void RunnerBody::fireAnimTrigger(int id) {
  if (platform::Animator* a = animator()) a->setTrigger(id);
}

bool RunnerBody::animBool(int id) const {
  const platform::Animator* a = animator();
  return a && a->getBool(id);
}

float RunnerBody::distanceTo(const platform::RayHit& hit) const {
  return platform::distance(object().position(), hit.point);
}

platform::SceneObject* RunnerBody::nearestSpawnPosition() {
  distance.clear();
  Tempdistance.clear();
  const platform::Vec3 p = object().position();
  for (const auto& candidate : SpawnPositions) {
    const float d = platform::distance(p, candidate->position());
    distance.push_back(d);
    Tempdistance.push_back(d);
  }
  if (SpawnPositions.empty()) return nullptr;
  std::sort(distance.begin(), distance.end());
  // The first candidate at the smallest distance: on a tie the one gathered first wins.
  const auto at = std::find(Tempdistance.begin(), Tempdistance.end(), distance.front());
  if (at == Tempdistance.end()) return nullptr;  // not a number: no sound choice
  return SpawnPositions[static_cast<size_t>(at - Tempdistance.begin())].get();
}

RaceLink* RunnerBody::race() const {
  for (RaceLink* link : engine().findObjectsOfType<RaceLink>())
    if (!link->removalPending()) return link;  // one being removed no longer runs the race
  return nullptr;
}

}  // namespace game
