// The forward ray: a jump towards a climbable wall between 1 and 3 ahead, a climb when it is
// closer than 0.6, and the end of the climb with its one-second pause.
#include <gtest/gtest.h>

#include "player_course.h"

namespace {

using platform::Vec3;
using test_support::addBoxAt;

class ForwardJumpAndClimb : public PlayerCourse {};

struct WallCase {
  float distance;
  bool jumps;
  bool climbs;
};

TEST_F(ForwardJumpAndClimb, ForwardJumpNeedsWallStrictlyBetweenOneAndThree) {
  const WallCase cases[] = {
      {0.59f, false, true}, {0.6f, false, false}, {1.0f, false, false}, {1.01f, true, false},
      {2.0f, true, false},  {2.99f, true, false}, {3.0f, false, false},
  };
  for (const auto& c : cases) {
    game::Player& p = build([&](platform::Engine& e) {
      groundBelow(e);
      addBoxAt(e, "Building", Vec3::forward(), c.distance);
    });
    step();
    EXPECT_EQ(p.JumpCheckForward, c.jumps) << "wall " << c.distance << " ahead";
    EXPECT_EQ(anim().triggerCount(ids().Jump), c.jumps ? 1 : 0) << "wall " << c.distance;
    EXPECT_EQ(p.ClimbCheck, c.climbs) << "wall " << c.distance << " ahead";
    EXPECT_EQ(animBool(ids().Climb), c.climbs) << "wall " << c.distance << " ahead";
  }
}

TEST_F(ForwardJumpAndClimb, ForwardJumpOnClimbableGroundLandsInTheSameStep) {
  game::Player& p = build([](platform::Engine& e) {
    groundBelow(e);
    addBoxAt(e, "Building", Vec3::forward(), 2);
  });
  step();
  EXPECT_EQ(anim().triggerCount(ids().Jump), 1);
  EXPECT_TRUE(p.JumpCheckForward);
  EXPECT_FALSE(p.wasclimb);
  // The landing of the ground ray follows at once.
  EXPECT_TRUE(p.Onetime);
  EXPECT_FALSE(p.JumpCheck);
  EXPECT_FALSE(animBool(ids().OnAir));
  EXPECT_EQ(plays(p.land), 1);
  // The jump's own push: velocity reset, then up and forward impulses (mass 1, no gravity),
  // then the run force of the grounded runner.
  const float t = kStep;
  EXPECT_VEC_NEAR(body().velocity(),
                  Vec3(0, t * (kSpeed / 3.5f), kSpeed * 0.5f * t + kSpeed * t * t), 1e-4f);
}

TEST_F(ForwardJumpAndClimb, WallAheadWhileGateIsClosedStillSpendsTheForwardJump) {
  game::Player& p = build([](platform::Engine& e) {
    groundBelow(e);
    addBoxAt(e, "Building", Vec3::forward(), 2);
  });
  p.Onetime = false;
  step();
  EXPECT_TRUE(p.JumpCheckForward);
  EXPECT_EQ(anim().triggerCount(ids().Jump), 0);
  EXPECT_FALSE(p.isInvoking("OneTimeTrue"));
  // With the gate open again the same wall gives no jump: the forward jump was spent.
  p.Onetime = true;
  step();
  EXPECT_EQ(anim().triggerCount(ids().Jump), 0);
}

TEST_F(ForwardJumpAndClimb, RunOffClearsTheForwardJumpGate) {
  game::Player& p = build([](platform::Engine& e) {
    groundBelow(e, 0.5f, "Road");  // not climbable: the runner runs off
  });
  p.JumpCheckForward = true;
  step();
  EXPECT_FALSE(p.JumpCheckForward);
}

TEST_F(ForwardJumpAndClimb, ClimbDrivesTheRunnerStraightUp) {
  game::Player& p = build([](platform::Engine& e) {
    groundBelow(e);
    addBoxAt(e, "SC_Prop_Construction", Vec3::forward(), 0.5f);
  });
  p.wasclimb = false;
  step();
  EXPECT_TRUE(p.ClimbCheck);
  EXPECT_TRUE(p.wasclimb);
  EXPECT_TRUE(animBool(ids().Climb));
  // Velocity set to up x 200 x t, then the grounded run force.
  EXPECT_VEC_NEAR(body().velocity(), Vec3(0, 200 * kStep, kSpeed * kStep * kStep), 1e-4f);
  // The wall is still within 1 ahead at 0.1 below: the climb goes on.
  EXPECT_FALSE(p.timeCheck);
}

TEST_F(ForwardJumpAndClimb, ClimbEndsWhenNothingIsAheadThenPausesOneSecond) {
  game::Player& p = build([](platform::Engine& e) { groundBelow(e); });
  p.ClimbCheck = true;
  p.Onetime = false;
  anim().setBool(ids().Climb, true);
  anim().setBool(ids().OnAir, true);
  step();
  EXPECT_FALSE(p.ClimbCheck);
  EXPECT_TRUE(p.timeCheck);
  EXPECT_FALSE(animBool(ids().Climb));
  EXPECT_FALSE(animBool(ids().OnAir));
  // Impulses forward and up of 50 x t each, on top of the grounded run force.
  EXPECT_VEC_NEAR(body().velocity(), Vec3(0, 50 * kStep, 50 * kStep + kSpeed * kStep * kStep),
                  1e-4f);

  // The pause ends on the step at which the steps' time adds up to a second.
  int expected = 1;
  for (float sum = kStep; sum < 1; sum += kStep) ++expected;
  step(expected - 2);
  EXPECT_TRUE(p.timeCheck);
  EXPECT_FALSE(p.Onetime);
  step();
  EXPECT_FALSE(p.timeCheck);
  EXPECT_TRUE(p.Onetime);
  EXPECT_EQ(p.timecheckCount, 0.0f);
}

TEST_F(ForwardJumpAndClimb, ClimbGoesOnWhileTheWallIsExactlyOneAheadBelowTheCentre) {
  // The ray 0.1 below the centre meets the wall at exactly 1: the climb holds (d > 1 ends it).
  game::Player& p = build([](platform::Engine& e) { addBoxAt(e, "Building", Vec3::forward(), 1); });
  p.ClimbCheck = true;
  step();
  EXPECT_TRUE(p.ClimbCheck);
  EXPECT_FALSE(p.timeCheck);
}

}  // namespace
