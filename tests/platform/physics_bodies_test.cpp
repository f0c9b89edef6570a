// Rigid bodies in the engine's physics world: pushes, gravity, drag, teleports, write-back.
#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/describe.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "support/engine_fixture.h"

using platform::BoxCollider;
using platform::Quat;
using platform::RigidBody;
using platform::SceneObject;
using platform::Vec3;

namespace {

// Runs a callback in every physics step, before the world moves.
class StepHook : public platform::Component {
  ROOFTOP_COMPONENT(StepHook)
 public:
  int steps = 0;
  std::function<void(int)> each;
  void fixedUpdate() override {
    // The count goes up before the call, so the callback sees 1 in the first step. An empty
    // std::function throws when called, hence the check.
    ++steps;
    if (each) each(steps);
  }
};

ROOFTOP_DEFINE_COMPONENT(StepHook)
void StepHook::describe(platform::Describe<StepHook>& d) {
  d.field("steps", &StepHook::steps);
}

constexpr float kStep = platform::Time::kFixedDeltaTime;

// Base of the tests below: it makes boxes with a body and runs the engine by physics steps instead
// of frames.
class PhysicsBodies : public EngineFixture {
 protected:
  // Gravity is off unless asked for, so that a test sees only the push it applies itself. The
  // object belongs to the engine; the returned reference holds until that object or its body is
  // destroyed.
  RigidBody& makeBody(const char* name, const Vec3& at, float mass, bool gravity = false) {
    SceneObject& o = engine().createObject(name);
    o.setPosition(at);
    o.addComponent<BoxCollider>();
    auto& body = o.addComponent<RigidBody>();
    body.mass = mass;
    body.useGravity = gravity;
    return body;
  }
  // A frame is 1/60 s and a step 0.02 s, so some frames run no step and counting frames would not
  // do. As a frame is the shorter of the two, none runs two steps and the loop cannot overshoot.
  void steps(int n) {
    const int target = hook_.steps + n;
    while (hook_.steps < target) engine().frame();
  }
  // Made as a member initializer, so the engine must already be usable while the fixture is being
  // constructed.
  StepHook& hook_ = engine().createObject("Hook").addComponent<StepHook>();
};

// 1 / 2 gives 0.5; the second impulse adds -4 / 2 = -2 and 2 / 2 = 1. No step runs before these
// checks, so the change cannot be waiting for one.
TEST_F(PhysicsBodies, ImpulseChangesVelocityAtOnceByImpulseOverMass) {
  RigidBody& body = makeBody("Body", {0, 10, 0}, 2);
  body.addImpulse({1, 0, 0});
  EXPECT_EQ(body.velocity(), Vec3(0.5f, 0, 0));
  body.addImpulse({0, -4, 2});
  EXPECT_EQ(body.velocity(), Vec3(0.5f, -2, 1));
  steps(3);  // no gravity, no drag: nothing else changes it
  EXPECT_EQ(body.velocity(), Vec3(0.5f, -2, 1));
}

struct ForceCase {
  Vec3 force;
  float mass;
};

class ForceOverOneStep : public PhysicsBodies, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceOverOneStep, ChangesVelocityByForceTimesStepOverMass) {
  const ForceCase c = GetParam();
  RigidBody& body = makeBody("Body", {0, 10, 0}, c.mass);
  // The hook runs before the world moves, so a force added in step 1 counts in step 1. The
  // callback refers to locals of this test, so no step may run once the test body has returned.
  hook_.each = [&](int step) {
    if (step == 1) body.addForce(c.force);
  };
  steps(1);
  // For the third case, (-3, 6, 400) on 0.5 kg over 0.02 s gives (-0.12, 0.24, 16).
  const Vec3 expected = c.force * kStep / c.mass;
  EXPECT_FLOAT_EQ(body.velocity().x, expected.x);
  EXPECT_FLOAT_EQ(body.velocity().y, expected.y);
  EXPECT_FLOAT_EQ(body.velocity().z, expected.z);
  steps(2);  // the force acted over its own step only
  EXPECT_FLOAT_EQ(body.velocity().x, expected.x);
  EXPECT_FLOAT_EQ(body.velocity().z, expected.z);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForceOverOneStep,
                         ::testing::Values(ForceCase{{10, 0, 0}, 1}, ForceCase{{0, 0, 1}, 2},
                                           ForceCase{{-3, 6, 400}, 0.5f},
                                           ForceCase{{0, 200, 0}, 70}));

// The two forces on the light body sum to 3, which over 0.02 s at mass 1 gives 0.06. The
// acceleration of 5 gives 0.1 to both bodies, although one is eight times as heavy.
TEST_F(PhysicsBodies, ForcesAddedInOneStepAddUpAndAccelerationIgnoresMass) {
  RigidBody& light = makeBody("Light", {0, 10, 0}, 1);
  RigidBody& heavy = makeBody("Heavy", {5, 10, 0}, 8);
  hook_.each = [&](int step) {
    if (step != 1) return;
    light.addForce({1, 0, 0});
    light.addForce({2, 0, 0});
    light.addAcceleration({0, 0, 5});
    heavy.addAcceleration({0, 0, 5});
  };
  steps(1);
  EXPECT_FLOAT_EQ(light.velocity().x, 3 * kStep);
  EXPECT_FLOAT_EQ(light.velocity().z, 5 * kStep);
  EXPECT_FLOAT_EQ(heavy.velocity().z, 5 * kStep);
}

TEST_F(PhysicsBodies, VelocitySetOutrightAndVelocityChangeIgnoreMass) {
  // A large mass on purpose: taken as an impulse, the change of 1 would come out as 0.02.
  RigidBody& body = makeBody("Body", {0, 10, 0}, 50);
  body.setVelocity({0, 4, 0});
  body.addVelocityChange({1, 0, 0});
  EXPECT_EQ(body.velocity(), Vec3(1, 4, 0));
}

TEST_F(PhysicsBodies, GravityPullsBodiesThatUseItAndCanBeChanged) {
  EXPECT_EQ(engine().physics().gravity(), Vec3(0, -9.81f, 0));
  RigidBody& falling = makeBody("Falling", {0, 10, 0}, 3, true);
  RigidBody& floating = makeBody("Floating", {5, 10, 0}, 3, false);
  steps(1);
  // One step of gravity: -9.81 * 0.02 = -0.1962, whatever the mass.
  EXPECT_FLOAT_EQ(falling.velocity().y, -9.81f * kStep);
  EXPECT_EQ(floating.velocity(), Vec3());
  EXPECT_LT(falling.object().position().y, 10);
  EXPECT_EQ(floating.object().position(), Vec3(5, 10, 0));

  engine().physics().setGravity({0, 0, 0});
  const Vec3 before = falling.velocity();
  steps(2);
  // Turning gravity off stops the pull but does not undo the speed already gained.
  EXPECT_EQ(falling.velocity(), before);
}

TEST_F(PhysicsBodies, DragScalesVelocityEveryStep) {
  RigidBody& body = makeBody("Body", {0, 10, 0}, 1);
  body.drag = 5;
  body.setVelocity({10, 0, 0});
  steps(1);
  // The factor is 1 - 5 * 0.02 = 0.9, so 10 becomes 9.
  EXPECT_FLOAT_EQ(body.velocity().x, 10 * (1 - 5 * kStep));
  // Here 1 - 1000 * 0.02 would be -19; the factor has to stop at zero.
  body.drag = 1000;  // more than one step's worth stops the body, never reverses it
  steps(1);
  EXPECT_EQ(body.velocity().x, 0);
}

TEST_F(PhysicsBodies, PositionsAreWrittenBackAfterEachStep) {
  RigidBody& body = makeBody("Body", {1, 2, 3}, 1);
  body.setVelocity({0, 0, 5});
  steps(4);
  // Four steps at 5 m/s cover 4 * 5 * 0.02 = 0.4 m, from z = 3 to 3.4.
  EXPECT_NEAR(body.object().position().z, 3 + 4 * 5 * kStep, 1e-5);
  EXPECT_EQ(body.object().position().x, 1);
}

TEST_F(PhysicsBodies, TeleportedBodyMovesThereAndKeepsItsVelocity) {
  RigidBody& body = makeBody("Body", {0, 10, 0}, 1);
  body.setVelocity({0, 0, 3});
  steps(2);
  // Setting the object's position between steps is the teleport: the next step starts from there,
  // so z ends at -7 + 0.06 and not near the old place.
  body.object().setPosition({50, 20, -7});
  steps(1);
  EXPECT_EQ(body.velocity(), Vec3(0, 0, 3));
  EXPECT_NEAR(body.object().position().z, -7 + 3 * kStep, 1e-5);
  EXPECT_EQ(body.object().position().x, 50);
  EXPECT_EQ(body.object().position().y, 20);
}

TEST_F(PhysicsBodies, CentreOffsetIsKeptWhenPositionsAreWrittenBack) {
  SceneObject& o = engine().createObject("Body");
  o.setPosition({0, 10, 0});
  o.setLocalScale({2, 2, 2});
  auto& box = o.addComponent<BoxCollider>();
  // With the scale of 2 the box's centre sits 2 m above the object, at y = 12. Write-back has to
  // take that offset off again, or the object would jump up to 12 after the first step.
  box.center = {0, 1, 0};
  auto& body = o.addComponent<RigidBody>();
  body.useGravity = false;
  body.setVelocity({1, 0, 0});
  steps(1);
  EXPECT_NEAR(o.position().x, kStep, 1e-6);
  EXPECT_NEAR(o.position().y, 10, 1e-6);
}

TEST_F(PhysicsBodies, BodyRestsOnAStaticBox) {
  SceneObject& ground = engine().createObject("Ground");
  ground.setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().size = {20, 1, 20};
  RigidBody& body = makeBody("Body", {0, 2, 0}, 1, true);
  // The ground's top is at y = 0 and the body is 1 m tall, so it rests with its centre at 0.5. The
  // fall of 1.5 m takes about 0.55 s of the 2 s run here.
  steps(100);
  EXPECT_NEAR(body.object().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(body.velocity().y, 0, 0.05f);
}

TEST_F(PhysicsBodies, FrozenRotationKeepsABodyUprightWhereAFreeOneTips) {
  SceneObject& ledge = engine().createObject("Ledge");
  ledge.setPosition({0, -0.5f, 0});
  ledge.addComponent<BoxCollider>().size = {2, 1, 20};
  // Both land with three quarters of their width beyond the edge at x = 1.
  RigidBody& free = makeBody("Free", {1.25f, 1, 0}, 1, true);
  RigidBody& frozen = makeBody("Frozen", {1.25f, 1, 5}, 1, true);
  // The two differ only in this flag and in lying 5 m apart along the ledge, so they cannot touch
  // each other.
  frozen.freezeRotation = true;
  steps(60);
  EXPECT_NE(free.object().rotation(), Quat());
  // Compared exactly: a frozen body's rotation must stay the identity, with no small drift from
  // the landing.
  EXPECT_EQ(frozen.object().rotation(), Quat());
}

// Gravity, an impulse and a force all act on it and none may move it; the only thing that does is
// a new position for its object.
TEST_F(PhysicsBodies, KinematicBodyFollowsItsObjectAndIgnoresPushes) {
  RigidBody& body = makeBody("Platform", {0, 0, 0}, 1, true);
  body.isKinematic = true;
  body.addImpulse({10, 0, 0});
  body.addForce({0, 100, 0});
  steps(3);
  EXPECT_EQ(body.object().position(), Vec3(0, 0, 0));
  body.object().setPosition({0, 0, 4});
  steps(1);
  EXPECT_EQ(body.object().position(), Vec3(0, 0, 4));
}

TEST_F(PhysicsBodies, MovingKinematicPlatformCarriesABoxOnItAlong) {
  RigidBody& platform = makeBody("Platform", {0, -0.5f, 0}, 1);
  platform.isKinematic = true;
  platform.object().getComponent<BoxCollider>()->size = {6, 1, 6};
  // The size was changed after the collider had been added and its body made; this call reports
  // the change.
  platform.object().getComponent<BoxCollider>()->fieldsChanged();
  RigidBody& box = makeBody("Box", {0, 0.5f, 0}, 1, true);
  steps(20);  // settled on the platform
  const float start = box.object().position().x;
  hook_.each = [&](int) {
    const Vec3 p = platform.object().position();
    // 0.02 m in each 0.02 s step is 1 m/s, so the platform travels 1 m in 50 steps. It reaches 3 m
    // to each side, so a box left standing would still be on it: the x check, not the height,
    // shows the ride.
    platform.object().setPosition({p.x + 0.02f, p.y, p.z});
  };
  steps(50);
  // The platform's velocity reaches the box through friction: it rides along, not slides off.
  EXPECT_GT(box.object().position().x - start, 0.5f);
  EXPECT_NEAR(box.object().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsBodies, DisabledBodyStaysWhereItIsAndMovesOnWhenEnabledAgain) {
  RigidBody& body = makeBody("Body", {0, 10, 0}, 1);
  body.setVelocity({2, 0, 0});
  body.setEnabled(false);
  steps(3);
  EXPECT_EQ(body.object().position(), Vec3(0, 10, 0));
  body.setEnabled(true);
  steps(1);
  // The speed of 2 set before the body was disabled is still there, and the three idle steps are
  // not made up: one step moves it 0.04 m.
  EXPECT_NEAR(body.object().position().x, 2 * kStep, 1e-6);
}

TEST_F(PhysicsBodies, ColliderOnAChildOfABodyMovesWithItAndNeverPushesIt) {
  RigidBody& body = makeBody("Runner", {0, 10, 0}, 1);
  SceneObject& sensor = engine().createObject("Sensor", &body.object());
  sensor.setLocalPosition({0, 0, 0.2f});  // overlapping the body's own box
  sensor.addComponent<BoxCollider>();
  body.setVelocity({0, 0, 2});
  steps(10);
  // The two boxes overlap all the time; if they were treated as colliding, they would push apart
  // and the velocity would change.
  EXPECT_EQ(body.velocity(), Vec3(0, 0, 2));
  EXPECT_NEAR(body.object().position().z, 10 * 2 * kStep, 1e-5);
  EXPECT_EQ(body.object().position().x, 0);
  EXPECT_EQ(body.object().position().y, 10);
  // Rays from elsewhere see the child's box where the body has taken it.
  platform::RayHit hit;
  ASSERT_TRUE(engine().physics().raycast({3, 10, sensor.position().z}, {-1, 0, 0}, 10, hit));
  EXPECT_EQ(hit.object->name(), "Runner");  // the body's box and the child's share this face
  // After 0.4 m of travel the body's front is at z = 0.9 and the child's at 1.1, so a ray coming
  // from z = 5 meets the child first.
  ASSERT_TRUE(engine().physics().raycast({0, 10, 5}, {0, 0, -1}, 10, hit));
  EXPECT_EQ(hit.object, &sensor);  // the child's box reaches 0.2 further ahead
}

TEST_F(PhysicsBodies, BodyOnAnInactiveObjectCanBePushedAndRemoved) {
  SceneObject& group = engine().createObject("Group");
  group.setActive(false);
  SceneObject& o = engine().createObject("Body", &group);
  o.addComponent<BoxCollider>();
  auto& body = o.addComponent<RigidBody>();
  body.useGravity = false;
  body.setVelocity({1, 0, 0});  // registers the body although it never woke
  steps(3);
  EXPECT_EQ(o.position(), Vec3());
  // The velocity is kept although nothing moves while the group is inactive.
  EXPECT_EQ(body.velocity(), Vec3(1, 0, 0));
  // Destroying the parent takes the body with it, and the steps that follow must run without it.
  engine().destroy(group);
  steps(3);
  EXPECT_EQ(engine().find("Body"), nullptr);
}

TEST_F(PhysicsBodies, BodiesMadeInThePlacesOfRemovedOnesMoveAndRestLikeTheFirst) {
  SceneObject& ground = engine().createObject("Ground");
  ground.setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().size = {40, 1, 40};
  std::vector<RigidBody*> first;
  // Spaced 4 m apart, at x = 0, 4 and 8, so that the falling boxes do not touch.
  for (int i = 0; i < 3; ++i)
    first.push_back(&makeBody("First", {static_cast<float>(4 * i), 2, 0}, 1, true));
  steps(5);
  for (RigidBody* b : first) engine().destroy(b->object());
  // Lets the removals take effect before anything new is made. The pointers in `first` must not be
  // used after this.
  steps(1);
  // A new body and a new box on a fresh object each, where the old ones were freed.
  RigidBody& moving = makeBody("Moving", {-10, 5, 10}, 1);
  moving.setVelocity({0, 0, 2});
  RigidBody& falling = makeBody("Falling", {8, 2, 0}, 1, true);
  SceneObject& wall = engine().createObject("Wall");
  wall.setPosition({0, 1, -10});
  wall.addComponent<BoxCollider>().size = {4, 2, 1};
  steps(100);
  // 100 steps at 2 m/s are 4 m, from z = 10 to 14; it passes 5 m above the ground and meets
  // nothing.
  EXPECT_NEAR(moving.object().position().z, 10 + 100 * 2 * kStep, 1e-4);
  EXPECT_EQ(moving.object().position().y, 5);
  EXPECT_NEAR(falling.object().position().y, 0.5f, 0.05f);
  platform::RayHit hit;
  ASSERT_TRUE(engine().physics().raycast({0, 1, 0}, {0, 0, -1}, 20, hit));
  EXPECT_EQ(hit.object, &wall);
  // The falling body's top, at y = 1, lies above the ground's, so the ray from overhead must
  // report the body and not the ground under it.
  ASSERT_TRUE(engine().physics().raycast({8, 10, 0}, {0, -1, 0}, 20, hit));
  EXPECT_EQ(hit.object, &falling.object());
}

TEST_F(PhysicsBodies, ColliderThatLosesItsBodyIsMovedWithItsObjectAgain) {
  RigidBody& body = makeBody("Crate", {0, 0, 0}, 1);
  steps(2);
  // Taken before the body is destroyed, since the object outlives it and can no longer be reached
  // through it afterwards.
  SceneObject& crate = body.object();
  engine().destroy(body);
  steps(2);
  platform::RayHit hit;
  ASSERT_TRUE(engine().physics().raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  crate.setPosition({0, 0, 6});  // now a fixed box: the move reaches the rays with the next frame
  steps(1);
  // The old place must be empty as well: a shape left behind at z = 0 would still stop this ray.
  EXPECT_FALSE(engine().physics().raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  ASSERT_TRUE(engine().physics().raycast({0, 5, 6}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.object, &crate);
  // And once more a body's shape, which follows the body again.
  auto& again = crate.addComponent<RigidBody>();
  again.useGravity = false;
  again.setVelocity({2, 0, 0});
  steps(10);
  // The body has moved 10 * 2 * 0.02 = 0.4 m, and the ray goes down at the object's new x, where
  // the shape must have followed.
  ASSERT_TRUE(engine().physics().raycast({crate.position().x, 5, 6}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.object, &crate);
  EXPECT_NEAR(crate.position().x, 10 * 2 * kStep, 1e-5);
}

}  // namespace
