#include "rivals/enemy.h"

#include <algorithm>
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "progress/saved_progress.h"
#include "runner/course_vocabulary.h"
#include "runner/race_link.h"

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

// --- The rival's own steps of the locomotion step (RunnerBody::fixedUpdate runs them) -------
// Distances are measured from where the rival is now to the hit point, those of the ledge and
// climb-top rays from the rays' own origins.

void Enemy::lookAhead(float t) {
  const AnimParams& anim = AnimParams::get();
  RayHit ahead;
  if (!engine().physics().raycast(object().position(), Vec3::forward(), kLookAhead, ahead)) return;
  const float d = distanceTo(ahead);
  const bool climbable = NameContains(*ahead.object);
  if (climbable && d > 1 && d < 3) {
    // 3.1 Forward jump: spent even when Jump did nothing.
    if (!JumpCheckForward && !ClimbCheck) {
      Jump();
      JumpCheckForward = true;
    }
  } else if (climbable && d < 0.6f) {
    // 3.2 Climb: driven straight up while the wall stays this close.
    ClimbCheck = true;
    setVelocity(object().up() * 200 * t);
    setAnimBool(anim.Climb, true);
  }
  // 4. Obstacles ahead, whatever 3.1 and 3.2 did.
  if (Onetime) obstaclesAhead(ahead, t);
}

void Enemy::obstaclesAhead(const RayHit& ahead, float t) {
  const AnimParams& anim = AnimParams::get();
  const SceneObject& h = *ahead.object;
  const float d = distanceTo(ahead);
  // Unlike the player, only the exact name "Slide" is a slide piece, a slide or vault speeds up
  // by 0.05, and there are no effects.
  if (h.name() == kSlide && h.layer() == kSlideLayer && d < 5) {
    // 4.1 Slide.
    Onetime = false;
    fireAnimTrigger(anim.JumpOver);
    setAnimFloat(anim.JumpOverFloat, 0);
    IncSpeed(0.05f);
  } else if (h.name() == kVaultObstacle && h.layer() == kVaultLayer && d < 7) {
    // 4.2 Vault.
    Onetime = false;
    addImpulse(object().up() * 10 * t);
    fireAnimTrigger(anim.JumpOver);
    setAnimFloat(anim.JumpOverFloat, static_cast<float>(engine().random().range(3, 7)));
    IncSpeed(0.05f);
  } else if (h.name() == kJumpPad && h.layer() == kJumpPadLayer && d < 2) {
    // 4.3 Jump pad ahead.
    BoostJump();
  }
}

const RayHit* Enemy::groundAndLedge(RayHit& ground, RayHit& ledge, float t) {
  platform::PhysicsWorld& physics = engine().physics();
  const AnimParams& anim = AnimParams::get();
  // Only a stretch of ledge steps in a row counts as held still.
  const float heldStill = heldStillOnLedge_;
  heldStillOnLedge_ = 0;

  // Nothing below at all: jump; there is nothing for a fog test.
  if (!physics.raycast(object().position(), Vec3::down(), kLookDown, ground)) {
    Jump();
    return nullptr;
  }

  // 5.1 Grounded on climbable ground: land if a jump is pending, then run on.
  if (NameContains(*ground.object) && distanceTo(ground) < 1.5f) {
    if (JumpCheck) {
      Onetime = true;
      JumpCheck = false;
      setAnimBool(anim.OnAir, false);
    }
    addForce(object().forward() * Speed * multiplier * t);
    return &ground;
  }

  // 5.2 and 6. Not grounded while climbing, gated, pausing or airborne: the ledge test.
  if (ClimbCheck || !Onetime || timeCheck || animBool(anim.OnAir)) {
    const Vec3 p = object().position();
    const Vec3 ledgeOrigin{p.x, p.y, p.z + 1};
    if (!physics.raycast(ledgeOrigin, Vec3::down(), kLookDown, ledge)) return nullptr;
    // Step onto the roof edge one unit ahead. Unlike the player's, needs no Onetime.
    if (animBool(anim.OnAir) && platform::distance(ledgeOrigin, ledge.point) < 1) {
      // A rival that came down on the very edge, its feet a hair under the roof's top, is held
      // against the roof's face: the solver takes the step back every time, and the rival
      // would stay there. Once it has been held still for kHeldStillLift, the step also lifts
      // it by as much as it moves it on, which takes it over the edge.
      const bool still = JumpCheck && _rigidbody && _rigidbody->velocity().length() < kStill;
      if (still) heldStillOnLedge_ = heldStill + t;
      const float lift = still && heldStillOnLedge_ >= kHeldStillLift ? kLedgeStep : 0.0f;
      const Vec3 q = object().position();
      object().setPosition({q.x, q.y + lift, q.z + kLedgeStep});
      addForce(object().up() * 200 * t);
      addForce(object().forward() * 400 * t);
    }
    return &ledge;
  }

  // 5.3 Run-off: ready, not climbing, not pausing, not in the air, no climbable ground.
  JumpCheckForward = false;
  Jump();
  return &ground;
}

void Enemy::endOfClimb(float t) {
  // Nothing within 1 ahead just below the rival's position: the top is reached.
  const Vec3 p = object().position();
  const Vec3 topOrigin{p.x, p.y - 0.1f, p.z};
  RayHit top;
  const bool topHit = engine().physics().raycast(topOrigin, Vec3::forward(), kLookAhead, top);
  if (ClimbCheck && (!topHit || platform::distance(topOrigin, top.point) > 1)) finishClimb(t);
}

void Enemy::sideRay(bool rightSide, float t) {
  const AnimParams& anim = AnimParams::get();
  bool& running = rightSide ? Right : Left;
  const bool otherRunning = rightSide ? Left : Right;
  const int wallRunParam = rightSide ? anim.WallRunR : anim.WallRunL;

  RayHit side;
  const Vec3 direction = rightSide ? Vec3::right() : Vec3::left();
  if (!engine().physics().raycast(object().position(), direction, kLookSideways, side)) {
    // Past the end of the wall: the run ends without re-arming Onetime.
    if (running) fallAwayFromWall(running);
    return;
  }

  // No side fog for rivals.

  if (otherRunning) return;  // a run along the other wall is in progress
  const bool wall = NameContain(kWallRunPrefix, *side.object);
  const float d = distanceTo(side);
  if (wall && d < 1) {
    runAlongWall(running, wallRunParam, t);
  } else if (wall && d > 1 && LeftRight) {
    driftOffWall(running);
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
  invoke(&Enemy::OneTimeTrue, 0.5f);
}

void Enemy::LeftRightJump() {
  const AnimParams& anim = AnimParams::get();
  const float t = engine().time().deltaTime();
  // Upward only: the velocity is kept and there is no forward impulse.
  addImpulse(object().up() * t * Speed * multiplier);
  setAnimBool(anim.WallRunL, false);
  setAnimBool(anim.WallRunR, false);
}

void Enemy::FogCollide() {
  // The rival's respawn points: the children of "Spawns", gathered afresh on every call.
  SpawnPositions.clear();
  if (SceneObject* spawns = engine().find(kRivalSpawns))
    for (const auto& point : spawns->children()) SpawnPositions.emplace_back(point.get());
  SceneObject* chosen = nearestSpawnPosition();
  if (!chosen) {
    // No respawn point: the rival stays where it is; said once so a rival resting on fog does
    // not fill the log on every step. A position that is not a number compares with no
    // distance: no sound choice, and the rival stays put without a word.
    if (SpawnPositions.empty() && !reportedNoSpawns_) {
      engine().log().write("Enemy at " + object().path() +
                           ": no respawn point (no \"Spawns\" object or it has no children); "
                           "staying in place");
      reportedNoSpawns_ = true;
    }
    return;
  }
  // Velocity, flags and animation parameters stay as they are, but for a wall run in progress.
  moveToRespawnPoint(*chosen);
  endWallRunAtRespawn();
}

void Enemy::endWallRunAtRespawn() {
  // A rival that fell off a wall run lands on the respawn point still running along a wall that
  // is not there: the side ray of this very step would find no wall and throw it up with the jump
  // off the wall's end (Speed x multiplier, 30 m and more above the course from stage 10 on).
  // The fall has ended that run: it ends here as running past a wall's end ends it, but without
  // the jump off it.
  if (!Right && !Left) return;
  const AnimParams& anim = AnimParams::get();
  Right = false;
  Left = false;
  LeftRight = false;
  wallRunArmed = true;
  setAnimBool(anim.WallRunL, false);
  setAnimBool(anim.WallRunR, false);
}

void Enemy::onTriggerEntered(SceneObject& other) {
  // Billboard, then the finish line: both tests on every entry. Once finished, the component is
  // pending removal and gets no further reports, so a rival is counted once.
  if (Onetime && other.name() == kBillboard) {
    Onetime = false;
    IncSpeed(0.05f);
  }
  if (other.layer() == kFinishLayer) {
    RaceLink::PositionsLost += 1;
    // The body and model stay with the last animation state; only the component goes.
    engine().destroy(*this);
  }
}

}  // namespace game
