// The moves as the locomotion step and the contacts call them: Jump, BoostJump, IncSpeed,
// LeftRightJump and the delayed re-arming of the gate.
#include <gtest/gtest.h>

#include "player_course.h"

namespace {

using platform::Vec3;

// The runner switched off after it started: only the moves called by the test and the
// delayed calls (which disabling does not cancel) act on it.
class Moves : public PlayerCourse {
 protected:
  game::Player& idle() {
    game::Player& p = build();
    p.setEnabled(false);
    return p;
  }
};

TEST_F(Moves, JumpResetsTheVelocityThenPushesUpAndForward) {
  game::Player& p = idle();
  p.multiplier = 2;
  body().setVelocity({3, -4, 5});
  p.Jump();
  EXPECT_FALSE(p.Onetime);
  EXPECT_TRUE(p.JumpCheck);
  EXPECT_VEC_NEAR(body().velocity(),
                  Vec3(0, kStep * (kSpeed / 3.5f) * 2, kSpeed * 0.5f * 2 * kStep), 1e-5f);
  EXPECT_EQ(anim().triggerCount(ids().Jump), 1);
  EXPECT_TRUE(animBool(ids().OnAir));
  EXPECT_TRUE(p.isInvoking("OneTimeTrue"));
}

TEST_F(Moves, JumpWhileTheGateIsClosedChangesNothing) {
  game::Player& p = idle();
  p.Onetime = false;
  body().setVelocity({3, -4, 5});
  p.Jump();
  EXPECT_FALSE(p.JumpCheck);
  EXPECT_EQ(body().velocity(), Vec3(3, -4, 5));
  EXPECT_EQ(anim().triggerCount(ids().Jump), 0);
  EXPECT_FALSE(animBool(ids().OnAir));
  EXPECT_FALSE(p.isInvoking("OneTimeTrue"));
}

TEST_F(Moves, JumpReopensTheGateAfterAFifthOfASecond) {
  game::Player& p = idle();
  p.Jump();
  engine().runSeconds(0.18);
  EXPECT_FALSE(p.Onetime);
  engine().runSeconds(0.04);
  EXPECT_TRUE(p.Onetime);
}

TEST_F(Moves, EveryPendingReArmFires) {
  // Delayed calls are not cancelled: a jump and a speed-up leave two, each reopening the gate.
  game::Player& p = idle();
  p.Jump();
  p.IncSpeed(0.1f);
  engine().runSeconds(0.25);
  EXPECT_TRUE(p.Onetime);
  p.Onetime = false;
  engine().runSeconds(0.3);
  EXPECT_TRUE(p.Onetime);
}

struct SpeedCase {
  float before;
  float add;
  float moveSpeed;
  float multiplier;
  float move;
};

TEST_F(Moves, IncSpeedClampsTheBoostLevelAndRoundsTheRunAnimationHalfToEven) {
  const SpeedCase cases[] = {
      {1, 0.1f, 2, 1, 3},                          // the first speed-up jumps to the floor of 2
      {4, 0.2f, 4, 3, 5},                          // the ceiling holds
      {2.4f, 0, 2.4f, 1.4f, 3},                    // 3.4 rounds down
      {2.5f, 0, 2.5f, 1.5f, 4},                    // 3.5 is halfway: to the even 4
      {3.5f, 0, 3.5f, 2.5f, 4},                    // 4.5 is halfway: to the even 4
      {3.6f, 0, 3.6f, 2.6f, 5}, {3, -5, 2, 1, 3},  // never below the floor
  };
  for (const auto& c : cases) {
    game::Player& p = idle();
    p.MoveSpeed = c.before;
    p.IncSpeed(c.add);
    EXPECT_FLOAT_EQ(p.MoveSpeed, c.moveSpeed) << c.before << " + " << c.add;
    EXPECT_FLOAT_EQ(p.multiplier, c.multiplier) << c.before << " + " << c.add;
    EXPECT_EQ(anim().getFloat(ids().Move), c.move) << c.before << " + " << c.add;
    EXPECT_TRUE(p.isInvoking("OneTimeTrue")) << c.before << " + " << c.add;
  }
}

TEST_F(Moves, IncSpeedReopensTheGateAfterHalfASecond) {
  game::Player& p = idle();
  p.Onetime = false;
  p.IncSpeed(0.2f);
  engine().runSeconds(0.45);
  EXPECT_FALSE(p.Onetime);
  engine().runSeconds(0.1);
  EXPECT_TRUE(p.Onetime);
}

TEST_F(Moves, BoostJumpKeepsTheVelocityAndSpeedsUp) {
  game::Player& p = idle();
  body().setVelocity({0, -1, 4});
  p.BoostJump();
  EXPECT_FALSE(p.Onetime);
  EXPECT_TRUE(p.JumpCheck);
  EXPECT_VEC_NEAR(body().velocity(),
                  Vec3(0, -1 + kStep * (kSpeed / 12), 4 + kStep * kSpeed * 0.25f), 1e-5f);
  EXPECT_EQ(plays(p.Speedup), 1);
  EXPECT_EQ(plays(p.bigjump), 1);
  EXPECT_EQ(plays(p.speedlines), 1);
  EXPECT_EQ(p.MoveSpeed, 2.0f);
  EXPECT_TRUE(p.isInvoking("OneTimeTrue"));
}

TEST_F(Moves, BoostJumpWhileSpeedupPlaysShowsNoEffectsButStillJumps) {
  game::Player& p = idle();
  p.Speedup->loop = true;
  p.Speedup->play();
  p.BoostJump();
  EXPECT_EQ(plays(p.Speedup), 1);  // the test's own play only
  EXPECT_EQ(plays(p.bigjump), 0);
  EXPECT_EQ(plays(p.speedlines), 0);
  EXPECT_EQ(anim().triggerCount(ids().Jump), 1);
  EXPECT_GT(body().velocity().y, 0);
}

TEST_F(Moves, BoostJumpWhileTheGateIsClosedChangesNothing) {
  game::Player& p = idle();
  p.Onetime = false;
  p.BoostJump();
  EXPECT_EQ(anim().triggerCount(ids().Jump), 0);
  EXPECT_EQ(p.MoveSpeed, 1.0f);
  EXPECT_EQ(plays(p.Speedup), 0);
  EXPECT_EQ(body().velocity(), Vec3::zero());
}

TEST_F(Moves, LeftRightJumpActsEvenWhileTheGateIsClosed) {
  game::Player& p = idle();
  p.Onetime = false;
  p.multiplier = 1.5f;
  body().setVelocity({2, 2, 2});
  anim().setBool(ids().WallRunL, true);
  anim().setBool(ids().WallRunR, true);
  p.LeftRightJump();
  EXPECT_VEC_NEAR(body().velocity(), Vec3(0, kStep * (kSpeed * 0.5f) * 1.5f, kStep * kSpeed * 1.5f),
                  1e-5f);
  EXPECT_FALSE(animBool(ids().WallRunL));
  EXPECT_FALSE(animBool(ids().WallRunR));
  EXPECT_FALSE(p.Onetime);
}

TEST_F(Moves, MovesAreReachableByName) {
  game::Player& p = idle();
  const platform::TypeInfo& type = p.typeInfo();
  for (const char* name :
       {"Jump", "BoostJump", "IncSpeed", "LeftRightJump", "OneTimeTrue", "FogCollide", "ChangeCH"})
    EXPECT_NE(type.method(name), nullptr) << name;
  p.Onetime = false;
  type.method("OneTimeTrue")->call(p, platform::MethodArg::none());
  EXPECT_TRUE(p.Onetime);
  type.method("IncSpeed")->call(p, platform::MethodArg::of(0.5));
  EXPECT_FLOAT_EQ(p.MoveSpeed, 2);
}

}  // namespace
