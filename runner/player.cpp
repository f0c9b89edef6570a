#include "runner/player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/animation/animator.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/preferences.h"
#include "platform/scene_files/template.h"
#include "race/saved_progress.h"
#include "runner/course_vocabulary.h"

using platform::RayHit;
using platform::SceneObject;
using platform::Vec3;

namespace game {

namespace {

// Ray lengths of the locomotion step, in world units.
constexpr float kLookAhead = 200;
constexpr float kLookDown = 200;
constexpr float kLookSideways = 400;

bool playing(const Player::Effect& e) {
  return e && e->isPlaying();
}
void play(const Player::Effect& e) {
  if (e) e->play();
}
void stop(const Player::Effect& e) {
  if (e) e->stop();
}
void playUnlessPlaying(const Player::Effect& e) {
  if (e && !e->isPlaying()) e->play();
}

// Nearest whole number, a value exactly halfway going to the even neighbour (2.5 -> 2,
// 3.5 -> 4, 4.5 -> 4), whatever rounding mode the program runs under.
float roundHalfToEven(float v) {
  float down = std::floor(v);
  float rest = v - down;
  if (rest > 0.5f) return down + 1;
  if (rest < 0.5f) return down;
  return std::fmod(down, 2.0f) == 0 ? down : down + 1;
}

bool isSlidePiece(const std::string& name) {
  return name == kSliderBoost1 || name == kSliderBoost || name == kSlide || name == kSliderBoost2;
}

}  // namespace

ROOFTOP_DEFINE_COMPONENT(Player)

// Fields the scene sets and the inspector shows; methods that delayed calls, buttons and the
// shop reach by name.
void Player::describe(platform::Describe<Player>& d) {
  describeShared(d);
  d.field("wasclimb", &Player::wasclimb);
  d.field("Run", &Player::Run);
  d.field("jump", &Player::jump);
  d.field("land", &Player::land);
  d.field("jumpleft", &Player::jumpleft);
  d.field("jumpright", &Player::jumpright);
  d.field("Speedup", &Player::Speedup);
  d.field("speedlines", &Player::speedlines);
  d.field("bigjump", &Player::bigjump);
  d.field("players", &Player::players);
  d.field("Breclets", &Player::Breclets);
  d.field("lefthand", &Player::lefthand);
  d.field("righthand", &Player::righthand);
  d.field("height", &Player::height);
  d.field("Spawns", &Player::Spawns);
  d.method("Jump", &Player::Jump);
  d.method("BoostJump", &Player::BoostJump);
  d.method("IncSpeed", &Player::IncSpeed);
  d.method("LeftRightJump", &Player::LeftRightJump);
  d.method("OneTimeTrue", &Player::OneTimeTrue);
  d.method("FogCollide", &Player::FogCollide);
  d.method("ChangeCH", &Player::ChangeCH);
}

// --- Animation parameters on the animated model; nothing while it has no controller. -------

void Player::setBool(int id, bool value) {
  if (platform::Animator* a = animator()) a->setBool(id, value);
}
void Player::setFloat(int id, float value) {
  if (platform::Animator* a = animator()) a->setFloat(id, value);
}
void Player::setTrigger(int id) {
  if (platform::Animator* a = animator()) a->setTrigger(id);
}
bool Player::getBool(int id) const {
  const platform::Animator* a = animator();
  return a && a->getBool(id);
}

// --- Set-up and the late frame -------------------------------------------------------------

void Player::awake() {
  // Dressed as soon as the runner exists: the race start switches this component off before
  // it has started, and the runner must show the saved outfit while it waits for play.
  if (!players.empty()) ChangeCH();
}

void Player::start() {
  // A runner made without outfits at awake (and given them since) dresses here.
  if (!lastOutfit_) ChangeCH();
  height = object().position().y;
  // Still the model ChangeCH has just removed (removals take effect at the end of the frame);
  // the locomotion step binds the new one once the old one is gone.
  player = modelSlot();
  _rigidbody = getComponent<platform::RigidBody>();
}

void Player::lateUpdate() {
  // Descent assist: an airborne runner that went down since the last late frame is pulled
  // down and on. t is the frame's duration here.
  const float t = engine().time().deltaTime();
  const float y = object().position().y;
  if (height > y && getBool(AnimParams::get().OnAir) && !Left && !Right) {
    if (platform::RigidBody* body = _rigidbody.get()) {
      body->addImpulse(-object().up() * 25 * t);
      body->addImpulse(object().forward() * 20 * t);
    }
  }
  height = y;
}

// --- The locomotion step -------------------------------------------------------------------
// P, the runner's position, is read afresh for every ray and test: a move earlier in the same
// step may have put the runner elsewhere.

void Player::fixedUpdate() {
  const float t = engine().time().deltaTime();
  platform::PhysicsWorld& physics = engine().physics();
  const AnimParams& anim = AnimParams::get();

  // 1. Model check: the outfit change removes the old model at the end of its frame.
  if (!player) player = modelSlot();

  // 2. Runners pass through each other.
  physics.ignoreLayerCollision(kRunnerLayer, kRunnerLayer);

  // 3. Forward ray: jump towards a climbable wall, or climb it when very close.
  RayHit ahead;
  if (physics.raycast(object().position(), Vec3::forward(), kLookAhead, ahead)) {
    const float d = ahead.distance;
    const bool climbable = NameContains(*ahead.object);
    if (climbable && d > 1 && d < 3) {
      // One forward jump per stretch of ground; the flag is set even when Jump is gated off.
      if (!JumpCheckForward && !ClimbCheck) {
        Jump();
        JumpCheckForward = true;
        wasclimb = false;
      }
    } else if (climbable && d < 0.6f) {
      wasclimb = true;
      ClimbCheck = true;
      stop(Run);
      if (platform::RigidBody* body = _rigidbody.get()) body->setVelocity(object().up() * 200 * t);
      setBool(anim.Climb, true);
    }
    // 4. Slide, vault or jump pad ahead; a jump in step 3 has already closed the gate.
    if (Onetime) forwardReactions(ahead);
  }

  // 5 and 6. Ground ray, then the ledge test when airborne or climbing.
  RayHit ground;
  RayHit ledge;
  const RayHit* lastDown = groundAndLedge(ground, ledge);

  // 7. Fog below: measured from where the runner is now, whichever ray found the fog.
  if (lastDown && lastDown->object->name() == kFogBelow &&
      platform::distance(object().position(), lastDown->point) < 1.5f)
    FogCollide();

  // 8. End of a climb.
  endOfClimb(t);

  // 9 and 10. Side rays: side fog and wall runs; the right side is tried first.
  sideRay(true, t);
  sideRay(false, t);

  // 11. Pause after a climb.
  if (timeCheck) {
    timecheckCount += t;
    if (timecheckCount >= 1) {
      timeCheck = false;
      Onetime = true;
      timecheckCount = 0;
    }
  }
}

void Player::forwardReactions(const RayHit& hit) {
  const AnimParams& anim = AnimParams::get();
  const std::string& name = hit.object->name();
  const int layer = hit.object->layer();
  const float d = hit.distance;
  if (isSlidePiece(name) && layer == kSlideLayer && d < 5) {
    Onetime = false;
    setTrigger(anim.JumpOver);
    setFloat(anim.JumpOverFloat, 0);
    playUnlessPlaying(Speedup);
    IncSpeed(0.1f);
  } else if (name == kVaultObstacle && layer == kVaultLayer && d < 7) {
    Onetime = false;
    if (platform::RigidBody* body = _rigidbody.get())
      body->addImpulse(object().up() * engine().time().deltaTime() * 10);
    setTrigger(anim.JumpOver);
    setFloat(anim.JumpOverFloat, static_cast<float>(engine().random().range(3, 7)));
    playUnlessPlaying(Speedup);
    IncSpeed(0.1f);
  } else if (name == kJumpPad && layer == kJumpPadLayer && d < 2) {
    BoostJump();
  }
}

const RayHit* Player::groundAndLedge(RayHit& ground, RayHit& ledge) {
  platform::PhysicsWorld& physics = engine().physics();
  const AnimParams& anim = AnimParams::get();
  const float t = engine().time().deltaTime();

  // Nothing below at all: jump (if the gate allows); there is nothing for a fog test.
  if (!physics.raycast(object().position(), Vec3::down(), kLookDown, ground)) {
    Jump();
    return nullptr;
  }

  // 5.1 Grounded on climbable ground: land if a jump is pending, then run on.
  if (NameContains(*ground.object) && ground.distance < 1.5f) {
    if (JumpCheck) {
      Onetime = true;
      JumpCheck = false;
      if (!playing(land) && !wasclimb) play(land);
      setBool(anim.OnAir, false);
    }
    playUnlessPlaying(Run);
    if (platform::RigidBody* body = _rigidbody.get())
      body->addForce(object().forward() * (Speed * multiplier) * t);
    return &ground;
  }

  // 5.2 and 6. Not grounded while climbing, gated, pausing or airborne: the ledge test. The
  // flags are tested in this order.
  if (ClimbCheck || !Onetime || timeCheck || getBool(anim.OnAir)) {
    const Vec3 p = object().position();
    const Vec3 ahead{p.x, p.y, p.z + 1};
    if (!physics.raycast(ahead, Vec3::down(), kLookDown, ledge)) return nullptr;
    // Step onto the roof edge one unit ahead.
    if (Onetime && getBool(anim.OnAir) && ledge.distance < 1) {
      object().setPosition({p.x, p.y, p.z + 0.02f});
      if (platform::RigidBody* body = _rigidbody.get()) {
        body->addForce(object().up() * 200 * t);
        body->addForce(object().forward() * 400 * t);
      }
    }
    return &ledge;
  }

  // 5.3 Run-off: no climbable ground below while ready and not airborne.
  wasclimb = false;
  JumpCheckForward = false;
  if (!playing(jump)) {
    play(jump);
    play(speedlines);
    stop(Run);
  }
  Jump();
  return &ground;
}

void Player::endOfClimb(float t) {
  // The ray only matters while climbing; without a climb it would change nothing.
  if (!ClimbCheck) return;
  const Vec3 p = object().position();
  RayHit wall;
  const bool hit =
      engine().physics().raycast({p.x, p.y - 0.1f, p.z}, Vec3::forward(), kLookAhead, wall);
  if (hit && !(wall.distance > 1)) return;
  ClimbCheck = false;
  timeCheck = true;
  if (platform::RigidBody* body = _rigidbody.get()) {
    body->addImpulse(object().forward() * 50 * t);
    body->addImpulse(object().up() * 50 * t);
  }
  const AnimParams& anim = AnimParams::get();
  setBool(anim.Climb, false);
  setBool(anim.OnAir, false);
}

void Player::sideRay(bool rightSide, float t) {
  const AnimParams& anim = AnimParams::get();
  bool& running = rightSide ? Right : Left;
  const bool& otherRunning = rightSide ? Left : Right;
  // Fog beside the course is a child of the object on the far side's name.
  const std::string_view fogParent = rightSide ? kLeftFogParent : kRightFogParent;
  const int wallRunParam = rightSide ? anim.WallRunR : anim.WallRunL;
  const Effect& leaveEffect = rightSide ? jumpright : jumpleft;

  RayHit side;
  const Vec3 direction = rightSide ? Vec3::right() : Vec3::left();
  if (!engine().physics().raycast(object().position(), direction, kLookSideways, side)) {
    // The wall fell away entirely.
    if (running) {
      running = false;
      Onetime2 = true;
      LeftRight = false;
      LeftRightJump();
    }
    return;
  }

  const float d = side.distance;
  const SceneObject* parent = side.object->parent();
  if (parent && parent->name() == fogParent && d < 1) FogCollide();

  if (otherRunning) return;
  const bool wall = NameContain(kWallRunPrefix, *side.object);
  if (wall && d < 1) {
    if (Onetime2) {
      running = true;
      Onetime = true;
      JumpCheck = true;
      Onetime2 = false;
      LeftRight = true;
      setBool(anim.OnAir, true);
      setBool(wallRunParam, true);
    }
    if (platform::RigidBody* body = _rigidbody.get()) {
      body->addForce(-object().up() * 20 * t);
      body->addForce(object().forward() * Speed * t);
    }
  } else if (wall && d > 1 && LeftRight) {
    running = false;
    Onetime = true;
    Onetime2 = true;
    LeftRight = false;
    LeftRightJump();
    playUnlessPlaying(leaveEffect);
  }
}

// --- Moves -----------------------------------------------------------------------------------

void Player::Jump() {
  if (!Onetime) return;
  Onetime = false;
  JumpCheck = true;
  const float t = engine().time().fixedDeltaTime();
  if (platform::RigidBody* body = _rigidbody.get()) {
    body->setVelocity(Vec3::zero());
    body->addImpulse(object().up() * t * (Speed / 3.5f) * multiplier);
    body->addImpulse(object().forward() * (Speed * 0.5f * multiplier) * t);
  }
  const AnimParams& anim = AnimParams::get();
  setTrigger(anim.Jump);
  setBool(anim.OnAir, true);
  invoke("OneTimeTrue", 0.2f);
}

void Player::BoostJump() {
  if (!Onetime) return;
  Onetime = false;
  if (!playing(Speedup)) {
    play(Speedup);
    play(bigjump);
    play(speedlines);
  }
  const float t = engine().time().fixedDeltaTime();
  if (platform::RigidBody* body = _rigidbody.get()) {
    // The current velocity is kept: the pad adds to the run.
    body->addImpulse(object().up() * t * (Speed / 12) * multiplier);
    body->addImpulse(object().forward() * t * (Speed * 0.25f) * multiplier);
  }
  const AnimParams& anim = AnimParams::get();
  setTrigger(anim.Jump);
  setFloat(anim.JumpFloat, static_cast<float>(engine().random().range(1, 8)));
  setBool(anim.OnAir, true);
  JumpCheck = true;
  IncSpeed(0.2f);
}

void Player::IncSpeed(float speed) {
  MoveSpeed = std::clamp(MoveSpeed + speed, 2.0f, 4.0f);
  multiplier = MoveSpeed - 1;
  setFloat(AnimParams::get().Move, roundHalfToEven(MoveSpeed + 1));
  invoke("OneTimeTrue", 0.5f);
}

void Player::LeftRightJump() {
  const float t = engine().time().fixedDeltaTime();
  if (platform::RigidBody* body = _rigidbody.get()) {
    body->setVelocity(Vec3::zero());
    body->addImpulse(object().up() * t * (Speed * 0.5f) * multiplier);
    body->addImpulse(object().forward() * t * Speed * multiplier);
  }
  const AnimParams& anim = AnimParams::get();
  setBool(anim.WallRunL, false);
  setBool(anim.WallRunR, false);
}

void Player::OneTimeTrue() {
  Onetime = true;
}

// --- Contacts --------------------------------------------------------------------------------

void Player::onContactEnded(SceneObject& other) {
  // Leaving a grille throws the runner forward into a jump, whatever the gate held.
  if (!NameContain(kGrillePrefix, other)) return;
  Onetime = true;
  if (platform::RigidBody* body = _rigidbody.get())
    body->addImpulse(object().forward() * (Speed * 0.5f) * engine().time().fixedDeltaTime());
  Jump();
}

void Player::onTriggerEntered(SceneObject& other) {
  // Two independent tests: a billboard on the finish layer does both.
  if (Onetime && other.name() == kBillboard) {
    Onetime = false;
    playUnlessPlaying(Speedup);
    IncSpeed(0.1f);
  }
  if (other.layer() == kFinishLayer) completeStage();
}

void Player::completeStage() {
  // The race controller is reached by kind name, so the runner needs none of its headers.
  for (platform::Component* c : engine().allComponents()) {
    if (c->removalPending() || !c->object().activeInHierarchy()) continue;
    if (c->typeInfo().kind != "GameManager") continue;
    if (const platform::MethodInfo* m = c->typeInfo().method("CompleteStage")) {
      m->call(*c, platform::MethodArg::none());
      return;  // the call may change the component list
    }
  }
  if (!warnedNoGameManager_) {
    warnedNoGameManager_ = true;
    engine().log().write("Player reached the finish line, but the scene has no GameManager");
  }
}

// --- Fog and respawn -------------------------------------------------------------------------

void Player::FogCollide() {
  const AnimParams& anim = AnimParams::get();
  setBool(anim.WallRunL, false);
  setBool(anim.WallRunR, false);
  SceneObject* point = nearestRespawnPoint();
  if (!point) {
    // A course without respawn points: leave the runner where it is and say so once.
    if (!warnedNoRespawn_) {
      warnedNoRespawn_ = true;
      engine().log().write(
          "Player fell into fog, but no \"Respawn\"-tagged object has children; the runner stays "
          "where it is");
    }
    return;
  }
  // Velocity, rotation, flags and the speed-up level stay as they were.
  object().setPosition(point->position());
}

SceneObject* Player::nearestRespawnPoint() {
  // Scratch lists, refilled on every call: points that come and go with the course are seen.
  distance.clear();
  Tempdistance.clear();
  SpawnPositions.clear();
  Spawns.clear();
  for (SceneObject* tagged : engine().findWithTag(kRespawnTag))
    for (const auto& child : tagged->children()) Spawns.emplace_back(child.get());
  for (const auto& spawn : Spawns) SpawnPositions.push_back(spawn);
  const Vec3 p = object().position();
  for (const auto& candidate : SpawnPositions) {
    const float d = platform::distance(p, candidate->position());
    distance.push_back(d);
    Tempdistance.push_back(d);
  }
  if (SpawnPositions.empty()) return nullptr;
  std::sort(distance.begin(), distance.end());
  // The first candidate at the smallest distance: on a tie the one gathered first wins.
  auto at = std::find(Tempdistance.begin(), Tempdistance.end(), distance.front());
  if (at == Tempdistance.end()) return nullptr;  // not a number: no sound choice
  return SpawnPositions[static_cast<size_t>(at - Tempdistance.begin())].get();
}

// --- Outfit ----------------------------------------------------------------------------------

namespace {

// The entry of `list` that the saved number names; entry 0 (with one log line) when the number
// is outside the list, as after a damaged or edited save; null when the list has no entry 0.
// The save itself is left as it is.
const platform::Template* savedEntry(platform::Engine& engine,
                                     const std::vector<const platform::Template*>& list, int saved,
                                     std::string_view key, std::string_view what) {
  if (saved >= 0 && static_cast<size_t>(saved) < list.size() && list[static_cast<size_t>(saved)])
    return list[static_cast<size_t>(saved)];
  if (!list.empty() && list[0]) {
    engine.log().write("Player: saved " + std::string(what) + " " + std::to_string(saved) + " (\"" +
                       std::string(key) + "\") is not among the " + std::to_string(list.size()) +
                       " " + std::string(what) + "s; wearing " + std::string(what) + " 0");
    return list[0];
  }
  engine.log().write("Player: no " + std::string(what) + " 0 to wear; \"" + std::string(key) +
                     "\" is " + std::to_string(saved));
  return nullptr;
}

}  // namespace

void Player::ChangeCH() {
  platform::Engine& e = engine();
  SceneObject* holder = object().child(0);
  if (!holder) {
    e.log().write("Player: " + object().path() + " has no model holder; the outfit is unchanged");
    return;
  }
  const platform::Template* outfit =
      savedEntry(e, players, selected(e.prefs()), kSelected, "outfit");
  if (!outfit) return;

  // The copy is appended as the holder's last child; the current model (child 1, with its
  // bracelets) goes at the end of the frame, and the copy then becomes child 1.
  SceneObject* current = holder->child(1);
  SceneObject& copy = e.instantiate(*outfit, holder);
  if (current) e.destroy(*current);
  // A second change in the same frame must not leave the first copy beside the new one.
  if (SceneObject* earlier = lastOutfit_.get(); earlier && earlier != &copy) e.destroy(*earlier);
  lastOutfit_ = &copy;

  lefthand = copy.findPath(kLeftHandPath);
  righthand = copy.findPath(kRightHandPath);

  const platform::Template* bracelet =
      savedEntry(e, Breclets, selectedbrec(e.prefs()), kSelectedbrec, "trail");
  if (!bracelet) return;
  for (const Ref<SceneObject>* hand : {&lefthand, &righthand}) {
    if (SceneObject* bone = hand->get()) {
      e.instantiate(*bracelet, bone);
    } else {
      e.log().write("Player: outfit " + copy.name() + " has no hand bone at \"" +
                    std::string(hand == &lefthand ? kLeftHandPath : kRightHandPath) +
                    "\"; no bracelet there");
    }
  }
}

}  // namespace game
