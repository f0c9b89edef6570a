// The runner's speed over the ground as its model's animator sees it: what "Ground Speed" and
// "Pace" read for a runner that runs, falls, stops for an instant or stops for good.
#include <gtest/gtest.h>

#include "rival_rig.h"
#include "runner/run_cycle.h"

namespace {

using platform::Vec3;
using rivals_test::RivalTest;

class RunCycleTest : public RivalTest {
 protected:
  void SetUp() override {
    open([&](platform::Engine& e) {
      rival = rivals_test::makeRival(e, {0, 50, 0});
      cycle = &rival.root->addComponent<game::RunCycle>();
    });
    step(1);                         // the rival starts and finds its model
    rival.enemy->setEnabled(false);  // only the test moves it from here
  }
  // `seconds` of frames at the velocity `v`.
  void move(Vec3 v, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      rival.body->setVelocity(v);
      frames(1);
    }
  }
  float groundSpeed() const { return rival.animator->getFloat("Ground Speed"); }
  float pace() const { return rival.animator->getFloat("Pace"); }

  rivals_test::Rival rival;
  game::RunCycle* cycle = nullptr;
};

TEST_F(RunCycleTest, PaceFollowsTheSpeedAcrossTheRoofWithinItsBounds) {
  struct Case {
    Vec3 velocity;
    float groundSpeed;
    float pace;
  } cases[] = {
      {{0, 0, 8}, 8, 1},       // the run clip's own speed
      {{6, 0, 8}, 10, 1.25f},  // sideways counts too
      {{0, 0, 4}, 4, 0.6f},    // never slower than 0.6 of the clip
      {{0, 0, 30}, 30, 1.6f},  // nor faster than 1.6
      {{0, -12, 0}, 0, 0.6f},  // a fall is no run
  };
  for (const Case& c : cases) {
    move(c.velocity, 2);
    EXPECT_NEAR(groundSpeed(), c.groundSpeed, 0.05f) << c.velocity.x << " " << c.velocity.z;
    EXPECT_NEAR(pace(), c.pace, 0.01f) << c.velocity.x << " " << c.velocity.z;
  }
}

TEST_F(RunCycleTest, AStopForAnInstantIsNoStopAndAStartShowsAtOnce) {
  move({0, 0, 8}, 1);
  move({0, 0, 0}, 0.1f);
  EXPECT_GT(groundSpeed(), 1) << "still running a tenth of a second after a stop";
  move({0, 0, 0}, 2);
  EXPECT_LT(groundSpeed(), 0.5f) << "standing once still for a while";
  move({0, 0, 3}, 1.0f / 60);
  EXPECT_NEAR(groundSpeed(), 3, 1e-3) << "moving again: running in the same frame";
}

TEST_F(RunCycleTest, TheModelGoesOnBeingShownAfterTheRunnerComponentIsGone) {
  engine().destroy(*rival.enemy);  // as at a rival's finish
  move({0, 0, 8}, 2);
  EXPECT_NEAR(groundSpeed(), 8, 0.05f);
}

}  // namespace
