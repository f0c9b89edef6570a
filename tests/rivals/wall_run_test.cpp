// Wall runs: the side rays start a run along a "Building" wall closer than 1, keep it going, and
// end it when the wall is left behind or drifts away. The right side goes first.
#include "rivals/rival_rig.h"

namespace rivals_test {
namespace {

using platform::Vec3;

constexpr Vec3 kAt{0, 1, 0};
constexpr float kStep = platform::Time::kFixedDeltaTime;

// A wall whose face lies `d` to the side (`side` +1 right, -1 left), from z - 5 to z + 5.
void makeSideWall(platform::Engine& e, float side, float d, const char* name = "Building_Side") {
  makeBox(e, name, {side * (d + 0.5f), kAt.y, kAt.z}, {1, 4, 10});
}

using WallRun = RivalTest;

TEST_F(WallRun, WallsOnBothSidesStartARunOnTheRightOnly) {
  Rival r;
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeRoof(e, kAt);
    makeSideWall(e, +1, 0.5f);
    makeSideWall(e, -1, 0.5f, "building");
  });
  engine().frame();
  r.enemy->Onetime = false;
  r.enemy->multiplier = 3;
  step();
  EXPECT_TRUE(r.enemy->Right);
  EXPECT_FALSE(r.enemy->Left);
  EXPECT_TRUE(r.enemy->LeftRight);
  EXPECT_TRUE(r.enemy->Onetime);
  EXPECT_TRUE(r.enemy->JumpCheck);
  EXPECT_FALSE(r.enemy->wallRunArmed);
  EXPECT_TRUE(r.onAir());
  EXPECT_TRUE(r.animator->getBool("Wall Run R"));
  EXPECT_FALSE(r.animator->getBool("Wall Run L"));
  // Run force (Speed x multiplier x t) plus the wall force (Speed x t, no multiplier); pressed
  // down.
  EXPECT_NEAR(r.body->velocity().z, (10 * 3 * kStep + 10 * kStep) * kStep, 1e-5);
  EXPECT_NEAR(r.body->velocity().y, -20 * kStep * kStep, 1e-5);
  step(3);
  EXPECT_FALSE(r.enemy->Left);
  EXPECT_FALSE(r.animator->getBool("Wall Run L"));
}

TEST_F(WallRun, LeftWallAloneStartsARunOnTheLeft) {
  Rival r;
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeRoof(e, kAt);
    makeSideWall(e, -1, 0.99f);
  });
  step();
  EXPECT_TRUE(r.enemy->Left);
  EXPECT_FALSE(r.enemy->Right);
  EXPECT_TRUE(r.animator->getBool("Wall Run L"));
}

struct SideCase {
  float d;
  bool runningBefore;
  bool runningAfter;
};

class WallDistance : public RivalTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(WallDistance, RunHoldsBelowOneEndsAboveOneAndExactlyOneDoesNeither) {
  const SideCase& c = GetParam();
  Rival r;
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeRoof(e, kAt);
    makeSideWall(e, +1, c.d);
  });
  ASSERT_EQ(rayDistance(engine(), kAt, Vec3::right()), c.d);
  engine().frame();
  if (c.runningBefore) {
    r.enemy->Right = true;
    r.enemy->LeftRight = true;
    r.enemy->wallRunArmed = false;
  }
  step();
  EXPECT_EQ(r.enemy->Right, c.runningAfter);
  EXPECT_EQ(r.enemy->LeftRight, c.runningAfter);
  EXPECT_EQ(r.enemy->wallRunArmed, !c.runningAfter);
}

INSTANTIATE_TEST_SUITE_P(Distances, WallDistance,
                         ::testing::Values(SideCase{0.99f, false, true},
                                           SideCase{1.0f, false, false}, SideCase{1.0f, true, true},
                                           SideCase{1.01f, true, false},
                                           SideCase{1.01f, false, false}));

class WallRunEnd : public RivalTest {
 protected:
  // Starts a run on the right, then makes the rival not ready and not pending a landing.
  void startRun() {
    open([&](platform::Engine& e) {
      r = makeRival(e, kAt);
      makeRoof(e, kAt);
      makeSideWall(e, +1, 0.5f);
    });
    step();
    ASSERT_TRUE(r.enemy->Right);
    r.enemy->Onetime = false;
    r.enemy->JumpCheck = false;
    r.enemy->multiplier = 2;
    r.body->setVelocity({0, 0, 5});
  }
  void expectEnded() {
    EXPECT_FALSE(r.enemy->Right);
    EXPECT_FALSE(r.enemy->LeftRight);
    EXPECT_TRUE(r.enemy->wallRunArmed);
    EXPECT_FALSE(r.animator->getBool("Wall Run R"));
    // The jump off the wall: upward only, Speed x multiplier x t; the velocity is kept.
    EXPECT_NEAR(r.body->velocity().y, 10 * 2 * kStep, 1e-4);
    EXPECT_NEAR(r.body->velocity().z, 5 + 10 * 2 * kStep * kStep, 1e-4);
  }
  Rival r;
};

TEST_F(WallRunEnd, RunningPastTheWallEndsTheRunWithoutReArmingTheGate) {
  startRun();
  r.root->setPosition({kAt.x, kAt.y, kAt.z + 8});  // the wall ends at z + 5
  step();
  expectEnded();
  EXPECT_FALSE(r.enemy->Onetime);
}

TEST_F(WallRunEnd, DriftingAwayFromTheWallEndsTheRunAndReArmsTheGate) {
  startRun();
  r.root->setPosition({kAt.x - 1, kAt.y, kAt.z});  // the wall face is now 1.5 away
  step();
  expectEnded();
  EXPECT_TRUE(r.enemy->Onetime);
}

}  // namespace
}  // namespace rivals_test
