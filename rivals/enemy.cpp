#include "rivals/enemy.h"

#include <algorithm>
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "race/game_manager.h"
#include "race/saved_progress.h"
#include "runner/course_vocabulary.h"

using platform::RayHit;
using platform::SceneObject;
using platform::Vec3;

namespace game {

ROOFTOP_DEFINE_COMPONENT(Enemy)

// Fields the scene sets and the inspector shows; methods delayed calls and controls reach by name.
void Enemy::describe(platform::Describe<Enemy>& d) {
  describeShared(d);
  d.method("Jump", &Enemy::Jump);
  d.method("BoostJump", &Enemy::BoostJump);
  d.method("IncSpeed", &Enemy::IncSpeed);
  d.method("LeftRightJump", &Enemy::LeftRightJump);
  d.method("OneTimeTrue", &Enemy::OneTimeTrue);
  d.method("FogCollide", &Enemy::FogCollide);
}

void Enemy::start() {
  // Rivals grow stronger from stage to stage: 4 per stage. Taken in float, so a stage number
  // from an edited save cannot overflow the product.
  Speed += 4.0f * static_cast<float>(levelNo(engine().prefs()));
  player = modelSlot();
  _rigidbody = getComponent<platform::RigidBody>();
}

void Enemy::fixedUpdate() {
  const AnimParams& anim = AnimParams::get();
  platform::PhysicsWorld& physics = engine().physics();
  SceneObject& self = object();
  const float t = engine().time().deltaTime();

  // 1. Model check: a replaced model is found again at its place in the layout.
  if (!player) player = modelSlot();

  // 2. Layer rule: runners pass through each other.
  physics.ignoreLayerCollision(kRunnerLayer, kRunnerLayer);

  // 3. Forward ray.
  RayHit ahead;
  if (physics.raycast(self.position(), Vec3::forward(), 200, ahead)) {
    const SceneObject& h = *ahead.object;
    // 3a. Forward jump towards a climbable wall; spent even when Jump did nothing.
    if (NameContains(h) && distanceTo(ahead) > 1 && distanceTo(ahead) < 3) {
      if (!JumpCheckForward && !ClimbCheck) {
        Jump();
        JumpCheckForward = true;
      }
    } else if (NameContains(h) && distanceTo(ahead) < 0.6f) {
      // 3b. Climb: driven straight up while the wall stays this close.
      ClimbCheck = true;
      if (_rigidbody) _rigidbody->setVelocity(self.up() * 200 * t);
      setAnimBool(anim.Climb, true);
    }
    // 3c. Obstacles ahead, whatever 3a and 3b did. Only the exact name "Slide" is a slide piece.
    if (Onetime) {
      if (h.name() == kSlide && h.layer() == kSlideLayer && distanceTo(ahead) < 5) {
        Onetime = false;
        fireAnimTrigger(anim.JumpOver);
        setAnimFloat(anim.JumpOverFloat, 0);
        IncSpeed(0.05f);
      } else if (h.name() == kVaultObstacle && h.layer() == kVaultLayer && distanceTo(ahead) < 7) {
        Onetime = false;
        addImpulse(self.up() * 10 * t);
        fireAnimTrigger(anim.JumpOver);
        setAnimFloat(anim.JumpOverFloat, static_cast<float>(engine().random().range(3, 7)));
        IncSpeed(0.05f);
      } else if (h.name() == kJumpPad && h.layer() == kJumpPadLayer && distanceTo(ahead) < 2) {
        BoostJump();
      }
    }
  }

  // 4. Ground ray.
  RayHit ground;
  if (!physics.raycast(self.position(), Vec3::down(), 200, ground)) {
    // Nothing below at all: jump, and no fog test on this step.
    Jump();
  } else {
    RayHit ledge;
    const RayHit* lastDown = &ground;  // the latest downward cast of this step
    bool fogTest = true;
    if (NameContains(*ground.object) && distanceTo(ground) < 1.5f) {
      // 4a. Ground: land if a jump is pending, then run.
      if (JumpCheck) {
        Onetime = true;
        JumpCheck = false;
        setAnimBool(anim.OnAir, false);
      }
      addForce(self.forward() * Speed * multiplier * t);
    } else if (ClimbCheck || !Onetime || timeCheck || animBool(anim.OnAir)) {
      // 4b. Not grounded: step onto a ledge 1 ahead. Unlike the player's, needs no Onetime.
      const Vec3 p = self.position();
      const Vec3 ledgeOrigin{p.x, p.y, p.z + 1};
      if (physics.raycast(ledgeOrigin, Vec3::down(), 200, ledge)) {
        lastDown = &ledge;
        if (animBool(anim.OnAir) && platform::distance(ledgeOrigin, ledge.point) < 1) {
          const Vec3 q = self.position();
          self.setPosition({q.x, q.y, q.z + 0.02f});
          addForce(self.up() * 200 * t);
          addForce(self.forward() * 400 * t);
        }
      } else {
        fogTest = false;  // the ledge ray found nothing: no fog test on this step
      }
    } else {
      // 4c. Run-off: ready, not climbing, not pausing, not in the air, no climbable ground.
      JumpCheckForward = false;
      Jump();
    }
    // 4d. Fog below: respawn.
    if (fogTest && lastDown->object->name() == kFogBelow && distanceTo(*lastDown) < 1.5f)
      FogCollide();
  }

  // 5. End of climb: nothing within 1 ahead just below the rival's position.
  {
    const Vec3 p = self.position();
    const Vec3 topOrigin{p.x, p.y - 0.1f, p.z};
    RayHit top;
    const bool topHit = physics.raycast(topOrigin, Vec3::forward(), 200, top);
    if (ClimbCheck && (!topHit || platform::distance(topOrigin, top.point) > 1)) {
      ClimbCheck = false;
      timeCheck = true;
      addImpulse(self.forward() * 50 * t);
      addImpulse(self.up() * 50 * t);
      setAnimBool(anim.Climb, false);
      setAnimBool(anim.OnAir, false);
    }
  }

  // 6. Right ray, then 7. left ray: a wall run that starts on the right keeps the left from
  // acting in the same step. No side fog for rivals.
  wallRunSide(Vec3::right(), Right, Left, anim.WallRunR);
  wallRunSide(Vec3::left(), Left, Right, anim.WallRunL);

  // 8. Pause after a climb: one second of step time.
  if (timeCheck) {
    timecheckCount += t;
    if (timecheckCount >= 1) {
      timeCheck = false;
      Onetime = true;
      timecheckCount = 0;
    }
  }
}

void Enemy::wallRunSide(const Vec3& direction, bool& side, bool otherSide, int wallRunParam) {
  const AnimParams& anim = AnimParams::get();
  SceneObject& self = object();
  const float t = engine().time().deltaTime();

  RayHit wall;
  if (!engine().physics().raycast(self.position(), direction, 400, wall)) {
    // 6c. Past the end of the wall: the run ends without re-arming Onetime.
    if (side) {
      side = false;
      Onetime2 = true;
      LeftRight = false;
      LeftRightJump();
    }
    return;
  }
  if (otherSide) return;  // a run along the other wall is in progress
  const bool building = NameContain(kWallRunPrefix, *wall.object);
  if (building && distanceTo(wall) < 1) {
    // 6a. Wall run: begins once, then presses the rival down and drives it along the wall.
    if (Onetime2) {
      side = true;
      Onetime = true;
      JumpCheck = true;
      LeftRight = true;
      Onetime2 = false;
      setAnimBool(anim.OnAir, true);
      setAnimBool(wallRunParam, true);
    }
    addForce(self.up() * -20 * t);
    addForce(self.forward() * Speed * t);  // no multiplier along the wall
  } else if (building && distanceTo(wall) > 1 && LeftRight) {
    // 6b. Drifted away from a wall the ray still sees.
    side = false;
    Onetime = true;
    Onetime2 = true;
    LeftRight = false;
    LeftRightJump();
  }
}

void Enemy::Jump() {
  if (!Onetime) return;
  const AnimParams& anim = AnimParams::get();
  SceneObject& self = object();
  const float t = engine().time().deltaTime();

  // Random sideways push: 1 to the right, 2 to the left, otherwise none. Velocity is kept.
  const int push = engine().random().range(0, 4);
  if (push == 1) addForce(self.right() * Speed * 12 * t);
  if (push == 2) addForce(self.right() * -Speed * 12 * t);
  Onetime = false;
  JumpCheck = true;
  addImpulse(self.up() * t * (Speed / 2.2f) * multiplier);
  fireAnimTrigger(anim.Jump);
  setAnimFloat(anim.JumpFloat, static_cast<float>(engine().random().range(1, 8)));
  setAnimBool(anim.OnAir, true);
}

void Enemy::BoostJump() {
  const AnimParams& anim = AnimParams::get();
  SceneObject& self = object();
  const float t = engine().time().deltaTime();

  // No readiness test of its own; the multiplier is reset before the impulses.
  multiplier = 1;
  Onetime = false;
  JumpCheck = true;
  addImpulse(self.up() * t * (Speed * 0.5f) * multiplier);
  addImpulse(self.forward() * t * 100 * multiplier);
  fireAnimTrigger(anim.Jump);
  setAnimFloat(anim.JumpFloat, static_cast<float>(engine().random().range(1, 8)));
  setAnimBool(anim.OnAir, true);
  IncSpeed(0.1f);
}

void Enemy::IncSpeed(float speed) {
  // The level itself is the multiplier and the running animation speed.
  const float level = std::clamp(MoveSpeed + speed, 1.0f, 4.0f);
  MoveSpeed = level;
  multiplier = level;
  setAnimFloat(AnimParams::get().Move, MoveSpeed);
  // Each speed-up re-arms the move gate on its own; earlier calls stay pending.
  invoke("OneTimeTrue", 0.5f);
}

void Enemy::LeftRightJump() {
  const AnimParams& anim = AnimParams::get();
  const float t = engine().time().deltaTime();
  // Upward only: the velocity is kept and there is no forward impulse.
  addImpulse(object().up() * t * Speed * multiplier);
  setAnimBool(anim.WallRunL, false);
  setAnimBool(anim.WallRunR, false);
}

void Enemy::OneTimeTrue() {
  Onetime = true;
}

void Enemy::FogCollide() {
  distance.clear();
  Tempdistance.clear();
  SpawnPositions.clear();
  if (SceneObject* spawns = engine().find(kRivalSpawns))
    for (const auto& point : spawns->children()) SpawnPositions.emplace_back(point.get());

  const Vec3 p = object().position();
  for (const auto& point : SpawnPositions) {
    const float d = platform::distance(p, point->position());
    distance.push_back(d);
    Tempdistance.push_back(d);
  }
  if (distance.empty()) {
    // No respawn point: the rival stays where it is; said once so a rival resting on fog does
    // not fill the log on every step.
    if (!reportedNoSpawns_) {
      engine().log().write("Enemy at " + object().path() +
                           ": no respawn point (no \"Spawns\" object or it has no children); "
                           "staying in place");
      reportedNoSpawns_ = true;
    }
    return;
  }
  std::sort(distance.begin(), distance.end());
  // The first position holding the nearest distance: on a tie the earliest child wins.
  const auto nearest = std::find(Tempdistance.begin(), Tempdistance.end(), distance.front());
  // A position that is not a number equals no distance: no sound choice, the rival stays put.
  if (nearest == Tempdistance.end()) return;
  const SceneObject& chosen = *SpawnPositions[nearest - Tempdistance.begin()];
  // Velocity, flags and animation parameters stay as they are.
  object().setPosition(chosen.position());
}

void Enemy::onContactEnded(SceneObject& other) {
  if (!NameContain(kGrillePrefix, other)) return;
  // A grille always throws the rival forward into a jump, ready or not.
  Onetime = true;
  addImpulse(object().forward() * (Speed * 0.5f) * engine().time().deltaTime());
  Jump();
}

void Enemy::onTriggerEntered(SceneObject& other) {
  // Billboard, then the finish line: both tests on every entry. Once finished, the component is
  // pending removal and gets no further reports, so a rival is counted once.
  if (Onetime && other.name() == kBillboard) {
    Onetime = false;
    IncSpeed(0.05f);
  }
  if (other.layer() == kFinishLayer) {
    GameManager::PositionsLost += 1;
    // The body and model stay with the last animation state; only the component goes.
    engine().destroy(*this);
  }
}

void Enemy::addForce(const Vec3& force) {
  if (_rigidbody) _rigidbody->addForce(force);
}

void Enemy::addImpulse(const Vec3& impulse) {
  if (_rigidbody) _rigidbody->addImpulse(impulse);
}

void Enemy::setAnimBool(int id, bool value) {
  if (platform::Animator* a = animator()) a->setBool(id, value);
}

void Enemy::setAnimFloat(int id, float value) {
  if (platform::Animator* a = animator()) a->setFloat(id, value);
}

void Enemy::fireAnimTrigger(int id) {
  if (platform::Animator* a = animator()) a->setTrigger(id);
}

bool Enemy::animBool(int id) const {
  const platform::Animator* a = animator();
  return a && a->getBool(id);
}

float Enemy::distanceTo(const RayHit& hit) const {
  return platform::distance(object().position(), hit.point);
}

}  // namespace game
