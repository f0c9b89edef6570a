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
#include "progress/saved_progress.h"
#include "runner/course_vocabulary.h"
#include "runner/preview_model.h"
#include "runner/race_link.h"

using platform::RayHit;
using platform::SceneObject;
using platform::Vec3;

namespace game {

namespace {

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
  if (height > y && animBool(AnimParams::get().OnAir) && !Left && !Right) {
    addImpulse(-object().up() * 25 * t);
    addImpulse(object().forward() * 20 * t);
  }
  height = y;
}

// --- The player's own steps of the locomotion step (RunnerBody::fixedUpdate runs them) ------
// Distances are the rays' own, from each ray's origin to its hit point.

void Player::lookAhead(float t) {
  const AnimParams& anim = AnimParams::get();
  RayHit ahead;
  if (!engine().physics().raycast(object().position(), Vec3::forward(), kLookAhead, ahead)) return;
  const float d = ahead.distance;
  const bool climbable = NameContains(*ahead.object);
  if (climbable && d > 1 && d < 3) {
    // 3.1 Forward jump: one per stretch of ground; spent even when Jump is gated off.
    if (!JumpCheckForward && !ClimbCheck) {
      Jump();
      JumpCheckForward = true;
      wasclimb = false;
    }
  } else if (climbable && d < 0.6f) {
    // 3.2 Climb: driven straight up while the wall stays this close.
    wasclimb = true;
    ClimbCheck = true;
    stop(Run);
    setVelocity(object().up() * 200 * t);
    setAnimBool(anim.Climb, true);
  }
  // 4. Obstacles ahead; a jump in 3.1 has already closed the gate.
  if (Onetime) obstaclesAhead(ahead, t);
}

void Player::obstaclesAhead(const RayHit& ahead, float t) {
  const AnimParams& anim = AnimParams::get();
  const std::string& name = ahead.object->name();
  const int layer = ahead.object->layer();
  const float d = ahead.distance;
  if (isSlidePiece(name) && layer == kSlideLayer && d < 5) {
    // 4.1 Slide.
    Onetime = false;
    fireAnimTrigger(anim.JumpOver);
    setAnimFloat(anim.JumpOverFloat, 0);
    playUnlessPlaying(Speedup);
    IncSpeed(0.1f);
  } else if (name == kVaultObstacle && layer == kVaultLayer && d < 7) {
    // 4.2 Vault.
    Onetime = false;
    addImpulse(object().up() * t * 10);
    fireAnimTrigger(anim.JumpOver);
    setAnimFloat(anim.JumpOverFloat, static_cast<float>(engine().random().range(3, 7)));
    playUnlessPlaying(Speedup);
    IncSpeed(0.1f);
  } else if (name == kJumpPad && layer == kJumpPadLayer && d < 2) {
    // 4.3 Jump pad ahead.
    BoostJump();
  }
}

const RayHit* Player::groundAndLedge(RayHit& ground, RayHit& ledge, float t) {
  platform::PhysicsWorld& physics = engine().physics();
  const AnimParams& anim = AnimParams::get();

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
      setAnimBool(anim.OnAir, false);
    }
    playUnlessPlaying(Run);
    addForce(object().forward() * (Speed * multiplier) * t);
    return &ground;
  }

  // 5.2 and 6. Not grounded while climbing, gated, pausing or airborne: the ledge test. The
  // flags are tested in this order.
  if (ClimbCheck || !Onetime || timeCheck || animBool(anim.OnAir)) {
    const Vec3 p = object().position();
    const Vec3 ledgeOrigin{p.x, p.y, p.z + 1};
    if (!physics.raycast(ledgeOrigin, Vec3::down(), kLookDown, ledge)) return nullptr;
    // Step onto the roof edge one unit ahead; only while a move may start.
    if (Onetime && animBool(anim.OnAir) && ledge.distance < 1) {
      object().setPosition({p.x, p.y, p.z + 0.02f});
      addForce(object().up() * 200 * t);
      addForce(object().forward() * 400 * t);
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
  // The climb-top ray only matters while climbing; without a climb it would change nothing.
  if (!ClimbCheck) return;
  const Vec3 p = object().position();
  RayHit top;
  const bool topHit =
      engine().physics().raycast({p.x, p.y - 0.1f, p.z}, Vec3::forward(), kLookAhead, top);
  if (!topHit || top.distance > 1) finishClimb(t);
}

void Player::sideRay(bool rightSide, float t) {
  const AnimParams& anim = AnimParams::get();
  bool& running = rightSide ? Right : Left;
  const bool otherRunning = rightSide ? Left : Right;
  const int wallRunParam = rightSide ? anim.WallRunR : anim.WallRunL;
  const Effect& leaveEffect = rightSide ? jumpright : jumpleft;

  RayHit side;
  const Vec3 direction = rightSide ? Vec3::right() : Vec3::left();
  if (!engine().physics().raycast(object().position(), direction, kLookSideways, side)) {
    // Past the end of the wall: the run ends without re-arming Onetime.
    if (running) fallAwayFromWall(running);
    return;
  }

  // Side fog: fog beside the course is a child of the object on the far side's name.
  const float d = side.distance;
  const std::string_view fogParent = rightSide ? kLeftFogParent : kRightFogParent;
  const SceneObject* parent = side.object->parent();
  if (parent && parent->name() == fogParent && d < 1) FogCollide();

  if (otherRunning) return;  // a run along the other wall is in progress
  const bool wall = NameContain(kWallRunPrefix, *side.object);
  if (wall && d < 1) {
    runAlongWall(running, wallRunParam, t);
  } else if (wall && d > 1 && LeftRight) {
    driftOffWall(running);
    playUnlessPlaying(leaveEffect);
  }
}

// --- Moves -----------------------------------------------------------------------------------

void Player::Jump() {
  if (!Onetime) return;
  Onetime = false;
  JumpCheck = true;
  const float t = engine().time().fixedDeltaTime();
  setVelocity(Vec3::zero());
  addImpulse(object().up() * t * (Speed / 3.5f) * multiplier);
  addImpulse(object().forward() * (Speed * 0.5f * multiplier) * t);
  const AnimParams& anim = AnimParams::get();
  fireAnimTrigger(anim.Jump);
  setAnimBool(anim.OnAir, true);
  invoke(&Player::OneTimeTrue, 0.2f);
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
  // The current velocity is kept: the pad adds to the run.
  addImpulse(object().up() * t * (Speed / 12) * multiplier);
  addImpulse(object().forward() * t * (Speed * 0.25f) * multiplier);
  const AnimParams& anim = AnimParams::get();
  fireAnimTrigger(anim.Jump);
  setAnimFloat(anim.JumpFloat, static_cast<float>(engine().random().range(1, 8)));
  setAnimBool(anim.OnAir, true);
  JumpCheck = true;
  IncSpeed(0.2f);
}

void Player::IncSpeed(float speed) {
  MoveSpeed = std::clamp(MoveSpeed + speed, 2.0f, 4.0f);
  multiplier = MoveSpeed - 1;
  setAnimFloat(AnimParams::get().Move, roundHalfToEven(MoveSpeed + 1));
  invoke(&Player::OneTimeTrue, 0.5f);
}

void Player::LeftRightJump() {
  const float t = engine().time().fixedDeltaTime();
  setVelocity(Vec3::zero());
  addImpulse(object().up() * t * (Speed * 0.5f) * multiplier);
  addImpulse(object().forward() * t * Speed * multiplier);
  const AnimParams& anim = AnimParams::get();
  setAnimBool(anim.WallRunL, false);
  setAnimBool(anim.WallRunR, false);
}

// --- Contacts --------------------------------------------------------------------------------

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
  if (RaceLink* link = race()) {
    link->CompleteStage();
    return;
  }
  if (!warnedNoGameManager_) {
    warnedNoGameManager_ = true;
    engine().log().write("Player reached the finish line, but the scene has no GameManager");
  }
}

// --- Fog and respawn -------------------------------------------------------------------------

void Player::FogCollide() {
  const AnimParams& anim = AnimParams::get();
  setAnimBool(anim.WallRunL, false);
  setAnimBool(anim.WallRunR, false);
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
  moveToRespawnPoint(*point);
}

SceneObject* Player::nearestRespawnPoint() {
  // The player's respawn points: the children of every "Respawn"-tagged object, gathered afresh
  // on every call, so points that come and go with the course are seen.
  Spawns.clear();
  SpawnPositions.clear();
  for (SceneObject* tagged : engine().findWithTag(kRespawnTag))
    for (const auto& child : tagged->children()) Spawns.emplace_back(child.get());
  for (const auto& spawn : Spawns) SpawnPositions.push_back(spawn);
  return nearestSpawnPosition();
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
