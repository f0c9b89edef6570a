/*
 * Drives a rigged character from the keyboard, writing Animator parameters and rigid body velocity
 * each frame. The ground is probed first, because walking, strafing and jumping depend on the
 * result; walk, turn, run, strafe and jump then follow in that order. The Animator also carries
 * state between these steps: strafe and jump read back the "walk" value written earlier in the
 * frame. "run" is written only after the W and S steps, so those use the value left from before
 * this frame, while strafe and jump see the new one.
 */
#include "presentation/charactermove.h"

#include "platform/animation/animator.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace game {

using platform::Animator;
using platform::Key;
using platform::Vec3;

namespace {

struct Parameters {
  int idle = Animator::stringToHash("idle");
  int grounded = Animator::stringToHash("grounded");
  int walk = Animator::stringToHash("walk");
  int turn = Animator::stringToHash("turn");
  int run = Animator::stringToHash("run");
  int strafe = Animator::stringToHash("strafe");
};
const Parameters& parameters() {
  static const Parameters p;
  return p;
}

// Feet probes around the character's position, tried in this order.
constexpr Vec3 kGroundProbes[] = {
    {0.1f, 0.05f, 0.1f}, {0.075f, 0.05f, -0.02f}, {-0.1f, 0.05f, 0.08f}, {-0.1f, 0.05f, -0.05f}};
// Probes start 0.05 above the position and end 0.05 below it, so a slightly raised character still
// counts as grounded.
constexpr float kGroundProbeLength = 0.1f;
constexpr float kTurnSpeed = 90;  // degrees per second
constexpr float kWalkSpeed = 0.625f;
constexpr float kRunSpeed = 2;
constexpr float kBackRunSpeed = 1.5f;
constexpr float kStrafeRunSpeed = 1.2f;

}  // namespace

ROOFTOP_DEFINE_COMPONENT(charactermove)

void charactermove::describe(platform::Describe<charactermove>& d) {
  d.field("jumpforce", &charactermove::jumpforce);
  d.field("gr", &charactermove::gr);
}

void charactermove::awake() {
  anim = getComponent<Animator>();
  rigid = getComponent<platform::RigidBody>();
  trans = &object();
  jumpforce = 100;
}

// One hit is enough, so a character partly over an edge stays grounded. The offsets are added
// along world axes and do not turn with the character.
bool charactermove::groundTest() const {
  const platform::PhysicsWorld& physics = engine().physics();
  const Vec3 p = object().position();
  platform::RayHit hit;
  for (const Vec3& offset : kGroundProbes)
    if (physics.raycast(p + offset, Vec3::down(), kGroundProbeLength, hit)) return true;
  return false;
}

void charactermove::update() {
  // The scene must give the character its controller and body; without them there is nothing
  // to drive.
  if (!anim || !rigid) return;
  const Parameters& id = parameters();
  const platform::Input& input = engine().input();
  const float dt = engine().time().deltaTime();
  platform::SceneObject& self = object();

  anim->setInteger(id.idle, engine().random().rangeExclusive(0, 1200));

  const bool grounded = groundTest();
  anim->setBool(id.grounded, grounded);
  gr = grounded;

  anim->setFloat(id.walk, input.getAxisRaw("Vertical"));

  // Replaces the whole velocity, vertical part included. In the air nothing is set, so a jump
  // keeps its momentum. With W and S both held, S is applied last and wins.
  if (input.getKey(Key::W) && grounded)
    rigid->setVelocity(self.forward() * (anim->getBool(id.run) ? kRunSpeed : kWalkSpeed));
  if (input.getKey(Key::S) && grounded)
    rigid->setVelocity(self.forward() * (anim->getBool(id.run) ? -kBackRunSpeed : -kWalkSpeed));

  anim->setFloat(id.turn, input.getAxisRaw("Horizontal"));
  // Scaling by dt keeps the rate independent of frame rate: a 0.02 s frame turns 90 * 0.02 = 1.8
  // degrees. A and D together cancel out.
  if (input.getKey(Key::A))
    self.setLocalRotation(self.localRotation() *
                          platform::Quat::axisAngle(Vec3::up(), -kTurnSpeed * dt));
  if (input.getKey(Key::D))
    self.setLocalRotation(self.localRotation() *
                          platform::Quat::axisAngle(Vec3::up(), kTurnSpeed * dt));

  anim->setBool(id.run, input.getKey(Key::LeftShift));

  const bool e = input.getKey(Key::E);
  const bool q = input.getKey(Key::Q);
  if (e || q) {
    // Only standing still on the ground; otherwise "strafe" keeps its value.
    if (e && grounded && anim->getFloat(id.walk) == 0) {
      const bool run = anim->getBool(id.run);
      anim->setFloat(id.strafe, run ? 2.0f : 1.0f);
      rigid->setVelocity(self.right() * (run ? kStrafeRunSpeed : kWalkSpeed));
    }
    // Runs after the E branch, so Q wins when both are held.
    if (q && grounded && anim->getFloat(id.walk) == 0) {
      const bool run = anim->getBool(id.run);
      anim->setFloat(id.strafe, run ? -2.0f : -1.0f);
      rigid->setVelocity(self.right() * -(run ? kStrafeRunSpeed : kWalkSpeed));
    }
  } else {
    anim->setFloat(id.strafe, 0);
  }

  // Acts on the key press, so holding Space does not repeat the jump. With jumpforce 100, a
  // standing or backward jump gets 110 upward; a level forward jump gets 100 forward and 200 up
  // when running, 45 and 135 when walking.
  if (input.getKeyDown(Key::Space) && grounded) {
    if (anim->getFloat(id.walk) <= 0) {
      anim->play("TK_IP_jump");
      rigid->addAcceleration(Vec3::up() * jumpforce * 1.1f);
    }
    if (anim->getFloat(id.walk) > 0) {
      anim->play("TK_IP_runjump");
      if (anim->getBool(id.run))
        rigid->addAcceleration((self.forward() + Vec3{0, 2, 0}) * jumpforce);
      else
        rigid->addAcceleration((self.forward() + Vec3{0, 3, 0}) * jumpforce * 0.45f);
    }
  }
}

}  // namespace game
