// The ground ray and what follows from it: run, landing, run-off, the ledge step, and the pause
// after a climb that keeps the rival from running off.
#include "rivals/rival_rig.h"

namespace rivals_test {
namespace {

using platform::Vec3;

constexpr Vec3 kAt{0, 1, 0};
constexpr float kStep = platform::Time::kFixedDeltaTime;

using GroundRay = RivalTest;

TEST_F(GroundRay, NothingBelowMakesAReadyRivalJumpWithoutRunning) {
  Rival r;
  open([&](platform::Engine& e) { r = makeRival(e, kAt); });
  step();
  EXPECT_EQ(r.jumps(), 1);
  EXPECT_TRUE(r.enemy->JumpCheck);
  EXPECT_FALSE(r.enemy->Onetime);
  EXPECT_NEAR(r.body->velocity().z, 0, 1e-6);  // no run force
}

struct GroundCase {
  const char* name;
  int layer;
  float below;  // distance from the rival's position to the ground's top
  bool grounded;
};

class GroundKinds : public RivalTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundKinds, ClimbableGroundWithinOneAndAHalfIsRunOnAnythingElseIsRunOff) {
  const GroundCase& c = GetParam();
  Rival r;
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeBox(e, c.name, {0, kAt.y - c.below - 0.5f, 0}, {4, 1, 40}, c.layer);
  });
  ASSERT_EQ(rayDistance(engine(), kAt, Vec3::down()), c.below);
  engine().frame();
  r.enemy->multiplier = 2;
  r.enemy->JumpCheckForward = true;
  step();
  if (c.grounded) {
    EXPECT_EQ(r.jumps(), 0);
    EXPECT_NEAR(r.body->velocity().z, 10 * 2 * kStep * kStep, 1e-5);  // Speed x multiplier x t
    EXPECT_TRUE(r.enemy->JumpCheckForward);
  } else {
    EXPECT_EQ(r.jumps(), 1);
    EXPECT_FALSE(r.enemy->JumpCheckForward);  // a run-off re-arms the forward jump
    EXPECT_NEAR(r.body->velocity().z, 0, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(Grounds, GroundKinds,
                         ::testing::Values(GroundCase{"Building_Roof", 0, 1.0f, true},
                                           GroundCase{"building", 0, 1.49f, true},
                                           GroundCase{"Building_Roof", 0, 1.5f, false},
                                           GroundCase{"JumpBoost", 11, 1.0f, false},
                                           GroundCase{"Floor", 0, 1.0f, false}));

TEST_F(GroundRay, LandingReArmsTheGateAndEndsTheAirTime) {
  Rival r;
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeRoof(e, kAt);
  });
  engine().frame();
  r.enemy->Onetime = false;
  r.enemy->JumpCheck = true;
  r.animator->setBool("On Air", true);
  step();
  EXPECT_TRUE(r.enemy->Onetime);
  EXPECT_FALSE(r.enemy->JumpCheck);
  EXPECT_FALSE(r.onAir());
}

struct LedgeCase {
  bool ready;
  bool onAir;
  float ledgeBelow;  // from the ledge ray's origin, 1 ahead of the rival
  bool steps;
};

class Ledge : public RivalTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(Ledge, AnAirborneRivalStepsOntoALedgeOneAheadReadyOrNot) {
  const LedgeCase& c = GetParam();
  Rival r;
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeRoof(e, {kAt.x, kAt.y - 4, kAt.z});  // climbable, but too far below to run on
    // The ledge starts 0.5 ahead: the ground ray misses it, the ledge ray at z + 1 meets it.
    makeBox(e, "Building_Ledge", {0, kAt.y - c.ledgeBelow - 0.5f, 1.5f}, {4, 1, 2});
  });
  ASSERT_EQ(rayDistance(engine(), {kAt.x, kAt.y, kAt.z + 1}, Vec3::down()), c.ledgeBelow);
  engine().frame();
  r.enemy->Onetime = c.ready;
  r.animator->setBool("On Air", c.onAir);
  Vec3 afterStep;
  inNextStep([&] { afterStep = r.root->position(); });
  if (c.steps) {
    EXPECT_FLOAT_EQ(afterStep.z, kAt.z + 0.02f);
    EXPECT_FLOAT_EQ(afterStep.y, kAt.y);  // lifted only once held still for a while
    EXPECT_NEAR(r.body->velocity().y, 200 * kStep * kStep, 1e-4);
    EXPECT_NEAR(r.body->velocity().z, 400 * kStep * kStep, 1e-4);
  } else {
    EXPECT_FLOAT_EQ(afterStep.z, kAt.z);
  }
  EXPECT_EQ(r.jumps(), 0);  // not grounded, but never a run-off while in the air
}

INSTANTIATE_TEST_SUITE_P(Cases, Ledge,
                         ::testing::Values(LedgeCase{false, true, 0.9f, true},
                                           LedgeCase{true, true, 0.9f, true},
                                           LedgeCase{false, false, 0.9f, false},
                                           LedgeCase{false, true, 1.0f, false}));

using HeldOnLedge = RivalTest;

// A rival running along a wall comes down where the wall ends, at the near edge of the roof after
// the gap: its feet a hair under the roof's top, its middle before the edge, nothing to run on
// below. The wall run drives it into the roof's face and the ledge step with it; the solver
// takes every step back, and the rival stayed pressed against the face for the rest of the race.
TEST_F(HeldOnLedge, ARivalHeldStillAgainstTheEdgeIsLiftedOntoTheRoof) {
  constexpr float kFace = 10;  // z of the roof's near face; its top is at y 0
  // The game's runner box: 0.6 deep, its bottom 0.05 below the rival's position.
  const Vec3 at{0, 0.03f, kFace - 0.31f};  // feet 0.02 under the top, 0.01 short of the face
  Rival r;
  open([&](platform::Engine& e) {
    r = makeRival(e, at, 718, /*gravity=*/true);
    r.collider->size = {0.6f, 1.6f, 0.6f};
    r.collider->center = {0, 0.75f, 0};
    r.body->drag = 0.8f;
    makeRoof(e, {at.x, -7, at.z});  // far down in the gap: nothing to run on
    makeBox(e, "Building_Roof", {0, -12, kFace + 10}, {28, 24, 20});
    makeBox(e, "Building_Wall", {-1.2f, -8, kFace - 5.5f}, {0.6f, 32, 11});  // ends at the face
  });
  ASSERT_LT(rayDistance(engine(), {at.x, at.y, at.z + 1}, Vec3::down()), 1);
  engine().frame();
  r.enemy->Onetime = false;  // in the air since a jump...
  r.enemy->JumpCheck = true;
  r.animator->setBool("On Air", true);
  r.enemy->Left = true;  // ...and running along the wall on its left
  r.enemy->LeftRight = true;
  r.enemy->wallRunArmed = false;
  r.body->setVelocity({0, 0, 6});

  int steps = 0;
  while (r.onAir() && steps < 50) {
    step();
    ++steps;
  }
  // Over the edge within half a second or so (the wall run ends with its jump there) and landed
  // on the roof, ready to run on.
  EXPECT_FALSE(r.onAir()) << "still against the face at z " << r.root->position().z;
  EXPECT_LT(steps, 30);
  EXPECT_GT(r.root->position().z, kFace);
  EXPECT_TRUE(r.enemy->Onetime);
}

using ClimbPause = RivalTest;

TEST_F(ClimbPause, LastsOneSecondOfStepsWithoutRunOffAndEndsReady) {
  Rival r;
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeBox(e, "Floor", {0, kAt.y - 1.5f, 0}, {4, 1, 40});  // not climbable: ready means run-off
  });
  engine().frame();
  r.enemy->timeCheck = true;
  r.enemy->Onetime = false;
  int steps = 0;
  while (r.enemy->timeCheck && steps < 60) {
    step();
    ++steps;
    EXPECT_EQ(r.jumps(), 0) << "run-off during the pause, step " << steps;
    if (r.enemy->timeCheck) {
      EXPECT_FALSE(r.enemy->Onetime);
    }
  }
  // One second of 0.02 s steps, summed in single precision.
  EXPECT_GE(steps, 50);
  EXPECT_LE(steps, 51);
  EXPECT_TRUE(r.enemy->Onetime);
  EXPECT_EQ(r.enemy->timecheckCount, 0);
  step();
  EXPECT_EQ(r.jumps(), 1);  // ready again on ground it cannot run on
}

}  // namespace
}  // namespace rivals_test
