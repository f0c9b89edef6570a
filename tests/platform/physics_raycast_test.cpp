// Ray casts against box colliders: exact distances, the origin-inside rule, triggers, and what
// takes part.
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_hit.h"
#include "platform/physics/rigid_body.h"
#include "support/engine_fixture.h"
#include "support/runner_rig.h"

using platform::BoxCollider;
using platform::Quat;
using platform::RayHit;
using platform::RigidBody;
using platform::SceneObject;
using platform::Vec3;
using test_support::addBox;

namespace {

class PhysicsRaycast : public EngineFixture {
 protected:
  bool cast(const Vec3& origin, const Vec3& direction, float length, RayHit& hit) {
    return engine().physics().raycast(origin, direction, length, hit);
  }
  // The name of what the ray hits first, or "" for nothing.
  std::string first(const Vec3& origin, const Vec3& direction, float length = 100) {
    RayHit hit;
    return cast(origin, direction, length, hit) ? hit.object->name() : "";
  }
};

struct ExactCase {
  Vec3 origin;
  Vec3 direction;
  float distance;  // from the origin to the box's near face
};

class ExactDistance : public PhysicsRaycast, public ::testing::WithParamInterface<ExactCase> {};

TEST_P(ExactDistance, FaceAheadIsHitAtExactlyItsDistance) {
  const ExactCase c = GetParam();
  // A box 2 x distance deep, its centre 2 x distance ahead: centre and half depth are exact
  // in single precision, so the near face lies exactly `distance` ahead of the origin.
  const float depth = 2 * c.distance;
  const Vec3 center = c.origin + c.direction * depth;
  const Vec3 size{c.direction.x != 0 ? depth : 4, c.direction.y != 0 ? depth : 4,
                  c.direction.z != 0 ? depth : 4};
  addBox(engine(), "Wall", center, size);
  RayHit hit;
  ASSERT_TRUE(cast(c.origin, c.direction, 200, hit));
  EXPECT_EQ(hit.distance, c.distance);
  EXPECT_EQ(hit.point, c.origin + c.direction * c.distance);
  EXPECT_EQ(hit.normal, -c.direction);
  EXPECT_EQ(hit.object->name(), "Wall");
  EXPECT_EQ(hit.collider, hit.object->getComponent<BoxCollider>());
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactDistance,
                         ::testing::Values(ExactCase{{0, 0, 0}, {0, 0, 1}, 3},
                                           ExactCase{{0, 0, 0}, {0, 0, 1}, 0.6f},
                                           ExactCase{{0, 1, 10}, {0, 0, 1}, 3},
                                           ExactCase{{2.5f, 0, 10}, {0, -1, 0}, 0.6f},
                                           ExactCase{{-7, 3, 41}, {1, 0, 0}, 3},
                                           ExactCase{{-7, 3, 41}, {-1, 0, 0}, 1},
                                           ExactCase{{0, 0.5f, 0}, {0, 0, -1}, 1.5f}));

TEST_F(PhysicsRaycast, QuarterTurnedBoxIsStillExact) {
  SceneObject& wall = addBox(engine(), "Turned", {0, 0, 5}, {2, 2, 6});  // 6 along its own z
  wall.setRotation(Quat::euler({0, 90, 0}));  // its z now lies along world x: 2 deep
  RayHit hit;
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, 10, hit));
  EXPECT_EQ(hit.distance, 4.0f);
  EXPECT_EQ(hit.normal, Vec3(0, 0, -1));
}

TEST_F(PhysicsRaycast, ScaleAndCentreOfTheObjectShapeTheBox) {
  SceneObject& parent = engine().createObject("Parent");
  parent.setLocalScale({2, 2, 2});
  SceneObject& box = addBox(engine(), "Scaled", {0, 0, 10}, {1, 1, 1}, 0, &parent);
  box.getComponent<BoxCollider>()->center = {0, 0, -1};  // 2 nearer once scaled
  RayHit hit;
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, 20, hit));
  EXPECT_EQ(hit.distance, 7.0f);  // centre at 10 - 2, half size 1
}

TEST_F(PhysicsRaycast, FaceAtExactlyTheLengthCountsAndBeyondItDoesNot) {
  addBox(engine(), "Wall", {0, 0, 5}, {1, 1, 4});  // near face at 3
  RayHit hit;
  EXPECT_TRUE(cast({0, 0, 0}, {0, 0, 1}, 3, hit));
  EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, 2.999f, hit));
}

TEST_F(PhysicsRaycast, ZeroLengthOrZeroDirectionHitsNothing) {
  addBox(engine(), "Wall", {0, 0, 2}, {1, 1, 1});
  RayHit hit;
  EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, 0, hit));
  EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 0}, 10, hit));
  EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}, -5, hit));
  EXPECT_EQ(hit.object, nullptr);
  EXPECT_TRUE(cast({0, 0, 0}, {0, 0, 1}, 10, hit));  // the same wall is there
}

TEST_F(PhysicsRaycast, UnnormalisedDirectionMeasuresInWorldUnits) {
  addBox(engine(), "Wall", {0, 0, 3.5f}, {1, 1, 1});
  RayHit hit;
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 40}, 10, hit));
  EXPECT_EQ(hit.distance, 3.0f);
}

TEST_F(PhysicsRaycast, RayFromInsideAColliderIgnoresItAndHitsTheNextOne) {
  addBox(engine(), "Around", {0, 0, 0}, {2, 2, 2});
  addBox(engine(), "Ahead", {0, 0, 5}, {2, 2, 2});
  RayHit hit;
  ASSERT_TRUE(cast({0, 0, 0.5f}, {0, 0, 1}, 10, hit));
  EXPECT_EQ(hit.object->name(), "Ahead");
  EXPECT_EQ(hit.distance, 3.5f);
  // From the surface of "Around" the ray does not hit it either.
  EXPECT_EQ(first({0, 0, 1}, {0, 0, 1}), "Ahead");
  EXPECT_EQ(first({0, 0, -1}, {0, 0, 1}), "Ahead");
  // From outside it does.
  EXPECT_EQ(first({0, 0, -2}, {0, 0, 1}), "Around");
}

TEST_F(PhysicsRaycast, RunnersRayIgnoresItsOwnBodyButOtherRunnersBlockIt) {
  auto rig = test_support::buildRunnerRig(engine(), {.name = "Player", .position = {0, 1, 0}});
  test_support::buildRunnerRig(engine(), {.name = "Rival", .position = {0, 1, 2}});
  test_support::buildRunnerRig(engine(), {.name = "Overlapping", .position = {0, 1, 0.2f}});
  addBox(engine(), "Building", {0, 1, 10}, {4, 4, 4});
  RayHit hit;
  ASSERT_TRUE(cast(rig.root->position(), {0, 0, 1}, 200, hit));
  EXPECT_EQ(hit.object->name(), "Rival");
  EXPECT_EQ(hit.distance, 1.75f);
  engine().physics().ignoreLayerCollision(8, 8);  // the layer matrix does not filter rays
  EXPECT_EQ(first(rig.root->position(), {0, 0, 1}), "Rival");
}

TEST_F(PhysicsRaycast, NearestOfSeveralCollidersWins) {
  addBox(engine(), "Far", {0, 0, 30}, {2, 2, 2});
  addBox(engine(), "Near", {0, 0, 10}, {2, 2, 2});
  addBox(engine(), "Beside", {5, 0, 5}, {2, 2, 2});
  RayHit hit;
  ASSERT_TRUE(cast({0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.object->name(), "Near");
  EXPECT_EQ(hit.distance, 9.0f);
}

TEST_F(PhysicsRaycast, RaysSeeThroughTriggerVolumesUnlessTheProjectSaysOtherwise) {
  addBox(engine(), "FinishLine", {0, 0, 3}, {4, 4, 1}, 14, nullptr, true);
  addBox(engine(), "Wall", {0, 0, 10}, {4, 4, 1});
  EXPECT_FALSE(engine().physics().raysHitTriggers());
  EXPECT_EQ(first({0, 0, 0}, {0, 0, 1}), "Wall");
  engine().physics().setRaysHitTriggers(true);
  EXPECT_EQ(first({0, 0, 0}, {0, 0, 1}), "FinishLine");
}

TEST_F(PhysicsRaycast, InactiveObjectsAndDisabledCollidersAreNotHit) {
  SceneObject& hidden = addBox(engine(), "Hidden", {0, 0, 3}, {2, 2, 2});
  SceneObject& switchedOff = addBox(engine(), "SwitchedOff", {0, 0, 6}, {2, 2, 2});
  addBox(engine(), "Wall", {0, 0, 9}, {2, 2, 2});
  hidden.setActive(false);
  switchedOff.getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(first({0, 0, 0}, {0, 0, 1}), "Wall");
  switchedOff.getComponent<BoxCollider>()->setEnabled(true);
  EXPECT_EQ(first({0, 0, 0}, {0, 0, 1}), "SwitchedOff");
  hidden.setActive(true);
  EXPECT_EQ(first({0, 0, 0}, {0, 0, 1}), "Hidden");
}

TEST_F(PhysicsRaycast, MovedStaticColliderIsSeenWhereItNowStands) {
  SceneObject& finish = addBox(engine(), "Moved", {0, 0, 5}, {2, 2, 2});
  addBox(engine(), "Wall", {0, 0, 50}, {2, 2, 2});
  EXPECT_EQ(first({0, 0, 0}, {0, 0, 1}), "Moved");
  finish.setPosition({0, 0, 80});  // as a course is assembled: moved after it was made
  frames(1);
  EXPECT_EQ(first({0, 0, 0}, {0, 0, 1}), "Wall");
  RayHit hit;
  ASSERT_TRUE(cast({0, 0, 60}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.object->name(), "Moved");
  EXPECT_EQ(hit.distance, 19.0f);
  // Within one phase, syncTransforms() makes a move visible at once.
  finish.setPosition({0, 0, 20});
  engine().physics().syncTransforms();
  EXPECT_EQ(first({0, 0, 0}, {0, 0, 1}), "Moved");
}

TEST_F(PhysicsRaycast, SizeChangedAfterCreationIsSeen) {
  SceneObject& wall = addBox(engine(), "Wall", {0, 0, 10}, {2, 2, 2});
  EXPECT_EQ(first({3, 0, 0}, {0, 0, 1}), "");
  auto& collider = *wall.getComponent<BoxCollider>();
  collider.size = {8, 2, 2};
  collider.fieldsChanged();
  frames(1);
  EXPECT_EQ(first({3, 0, 0}, {0, 0, 1}), "Wall");
}

TEST_F(PhysicsRaycast, TeleportedBodyIsSeenAtItsNewPlaceAtOnce) {
  auto rig = test_support::buildRunnerRig(engine(), {.name = "Runner", .position = {0, 0, 5}});
  addBox(engine(), "Wall", {0, 0, 30}, {2, 2, 2});
  EXPECT_EQ(first({0, 0, 0}, {0, 0, 1}), "Runner");
  rig.root->setPosition({0, 0, -20});  // a respawn behind the ray's origin
  EXPECT_EQ(first({0, 0, 0}, {0, 0, 1}), "Wall");
  RayHit hit;
  ASSERT_TRUE(cast({0, 0, -30}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.object->name(), "Runner");
  EXPECT_EQ(hit.distance, 9.75f);
}

TEST_F(PhysicsRaycast, RemovedObjectIsHitUntilTheFrameEndsThenNoMore) {
  SceneObject& wall = addBox(engine(), "Wall", {0, 0, 5}, {2, 2, 2});
  engine().destroy(wall);
  EXPECT_EQ(first({0, 0, 0}, {0, 0, 1}), "Wall");
  frames(1);
  EXPECT_EQ(first({0, 0, 0}, {0, 0, 1}), "");
}

TEST_F(PhysicsRaycast, SceneReloadLeavesNoColliderBehind) {
  engine().openScene("First", [](platform::Engine& e) { addBox(e, "Old", {0, 0, 5}, {2, 2, 2}); });
  EXPECT_EQ(first({0, 0, 0}, {0, 0, 1}), "Old");
  engine().openScene("Second", [](platform::Engine& e) { addBox(e, "New", {0, 0, 8}, {2, 2, 2}); });
  EXPECT_EQ(first({0, 0, 0}, {0, 0, 1}), "New");
  frames(3);
  EXPECT_EQ(first({0, 0, 0}, {0, 0, 1}), "New");
}

}  // namespace

namespace {

// The solver pushes a body sunk deep into the floor up and out within a few steps, further in
// each step than the body's bounds from before the step reach: a ray just under its new top
// must find it there.
TEST_F(PhysicsRaycast, ABodyThatTheSolverPushedOutIsSeenWhereItNowStands) {
  addBox(engine(), "Floor", {0, -5, 0}, {20, 10, 20});
  SceneObject& crate = engine().createObject("Crate");
  crate.addComponent<BoxCollider>();
  crate.addComponent<RigidBody>().useGravity = false;
  crate.setPosition({0, -0.3f, 0});  // 0.8 of its 1 m sunk into the floor
  engine().physics().step(0.02f);    // joins the world where it stands
  float lastTop = crate.position().y + 0.5f;
  int risen = 0;
  for (int step = 0; step < 20; ++step) {
    engine().physics().step(0.02f);
    const float top = crate.position().y + 0.5f;
    if (top > lastTop + 0.01f) ++risen;
    lastTop = top;
    RayHit hit;
    ASSERT_TRUE(cast({-5, top - 0.002f, 0}, {1, 0, 0}, 20, hit)) << "step " << step;
    EXPECT_EQ(hit.object->name(), "Crate") << "step " << step;
  }
  EXPECT_GT(risen, 2) << "the solver must have pushed the crate up";
}

}  // namespace
