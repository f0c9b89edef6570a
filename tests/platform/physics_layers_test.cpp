// The layer matrix: which layer pairs collide, switched per step as the runners do.
#include <functional>

#include "platform/core/describe.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "support/engine_fixture.h"
#include "support/runner_rig.h"

using platform::RigidBody;
using platform::SceneObject;
using platform::Vec3;

namespace {

// Switches layer 8 off against itself at the start of every physics step, as each runner does.
class RunnerLayerSwitch : public platform::Component {
  ROOFTOP_COMPONENT(RunnerLayerSwitch)
 public:
  // Hooks run before the world moves, so the pair is off from the very first step. Setting it
  // again in later steps changes nothing.
  void fixedUpdate() override { engine().physics().ignoreLayerCollision(8, 8); }
};

ROOFTOP_DEFINE_COMPONENT(RunnerLayerSwitch)
void RunnerLayerSwitch::describe(platform::Describe<RunnerLayerSwitch>&) {}

class PhysicsLayers : public EngineFixture {
 protected:
  // Returns the body inside the rig; the rig itself is only a local bundle of pointers, while the
  // engine keeps the objects.
  RigidBody& runner(const char* name, const Vec3& at, const Vec3& velocity) {
    auto rig = test_support::buildRunnerRig(
        engine(), {.name = name, .position = at, .colliderSize = {1, 1, 1}});
    rig.body->setVelocity(velocity);
    return *rig.body;
  }
  void steps(int n) { test_support::runSteps(engine(), counter_, n); }
  test_support::StepCounter& counter_ =
      engine().createObject("Counter").addComponent<test_support::StepCounter>();
};

TEST_F(PhysicsLayers, RunnersCollideUntilLayerEightIsSwitchedOffAgainstItself) {
  RigidBody& a = runner("A", {-2, 0, 0}, {5, 0, 0});
  RigidBody& b = runner("B", {2, 0, 0}, {-5, 0, 0});
  steps(25);  // half a second: they meet after 0.3 s
  // The near faces are 3 apart and close at 10 a second. Had the runners passed through each
  // other, A would be at 0.5 and B at -0.5 by now.
  EXPECT_LT(a.object().position().x, b.object().position().x);

  engine().createObject("Switch").addComponent<RunnerLayerSwitch>();
  // The collision changed both places and speeds, so all four are set again to repeat the same run
  // with the switch on.
  a.object().setPosition({-2, 0, 0});
  b.object().setPosition({2, 0, 0});
  a.setVelocity({5, 0, 0});
  b.setVelocity({-5, 0, 0});
  steps(25);
  EXPECT_FALSE(engine().physics().layersCollide(8, 8));
  // Half a second at speed 5 takes A from -2 to 0.5, past B, with nothing slowing it.
  EXPECT_NEAR(a.object().position().x, 0.5f, 1e-4);
  EXPECT_NEAR(b.object().position().x, -0.5f, 1e-4);
  EXPECT_EQ(a.velocity(), Vec3(5, 0, 0));
}

TEST_F(PhysicsLayers, OverlappingRunnersNeverPushEachOtherApartOnceSwitchedOff) {
  // Boxes 1 wide with centres 0.5 apart overlap by half their width from the start.
  RigidBody& a = runner("A", {0, 0, 0}, {});
  RigidBody& b = runner("B", {0.5f, 0, 0}, {});
  steps(5);  // the pair already exists and pushes them apart
  EXPECT_GT(b.object().position().x - a.object().position().x, 0.5f);

  a.object().setPosition({0, 0, 0});
  b.object().setPosition({0.5f, 0, 0});
  a.setVelocity({});
  b.setVelocity({});
  // Switched between steps, while the pair is in contact: the existing contact has to be dropped,
  // not just new ones prevented. The exact positions below allow no push at all.
  engine().physics().ignoreLayerCollision(8, 8);
  steps(5);
  EXPECT_EQ(a.object().position(), Vec3(0, 0, 0));
  EXPECT_EQ(b.object().position(), Vec3(0.5f, 0, 0));

  // Switched on again, the overlap is found again although neither moved.
  engine().physics().ignoreLayerCollision(8, 8, false);
  steps(5);
  EXPECT_GT(b.object().position().x - a.object().position().x, 0.5f);
}

TEST_F(PhysicsLayers, OtherLayersStillCollideWithRunners) {
  engine().createObject("Switch").addComponent<RunnerLayerSwitch>();
  RigidBody& a = runner("A", {-2, 0, 0}, {5, 0, 0});
  // Without the wall A would reach 0.5 in these 25 steps, so a stop near 0 shows that layer 12
  // still blocks it.
  test_support::addBox(engine(), "Wall", {1, 0, 0}, {1, 4, 4}, 12);
  steps(25);
  // Stopped at the wall's face: its centre half a unit before x = 0.5.
  EXPECT_NEAR(a.object().position().x, 0, 0.05f);
}

TEST_F(PhysicsLayers, MatrixIsSymmetricIdempotentAndRefusesUnknownLayers) {
  platform::PhysicsWorld& physics = engine().physics();
  EXPECT_TRUE(physics.layersCollide(3, 9));
  physics.ignoreLayerCollision(3, 9);
  physics.ignoreLayerCollision(3, 9);
  EXPECT_FALSE(physics.layersCollide(9, 3));
  EXPECT_TRUE(physics.layersCollide(3, 3));
  physics.ignoreLayerCollision(9, 3, false);
  EXPECT_TRUE(physics.layersCollide(3, 9));

  // Empties the log first, so that the count below holds only the two refusals.
  engine().log().takeNew();
  physics.ignoreLayerCollision(32, 0);
  physics.ignoreLayerCollision(-1, 0);
  EXPECT_EQ(engine().log().takeNew().size(), 2u);
  EXPECT_FALSE(physics.layersCollide(32, 0));
  // A refused call must leave the matrix alone, so layer 0 is checked against all 32 layers for a
  // stray write.
  for (int layer = 0; layer < 32; ++layer) EXPECT_TRUE(physics.layersCollide(layer, 0));
}

TEST_F(PhysicsLayers, ObjectThatChangesLayerTakesTheNewLayersRules) {
  RigidBody& a = runner("A", {-2, 0, 0}, {5, 0, 0});
  SceneObject& wall = test_support::addBox(engine(), "Wall", {1, 0, 0}, {1, 4, 4}, 3);
  engine().physics().ignoreLayerCollision(8, 5);
  // Only the pair 8 and 5 is switched off. On its old layer 3 the wall would hold the runner near
  // 0, so reaching -2 + 5 * 0.5 = 0.5 proves that the new layer is used.
  wall.setLayer(5);
  steps(25);
  EXPECT_NEAR(a.object().position().x, 0.5f, 1e-4);  // through the wall
}

}  // namespace
