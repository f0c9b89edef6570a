// The rival's moves: Jump, BoostJump, IncSpeed, LeftRightJump and the delayed OneTimeTrue.
// The rival floats in empty space with its step switched off, so only the move pushes it; each
// move runs inside a physics step, as it does in the race.
#include <set>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/type_info.h"
#include "rivals/rival_rig.h"

namespace rivals_test {
namespace {

using platform::Vec3;

// Moves called through inNextStep see the physics step as their step time, so the expected
// velocity changes below are multiples of this value.
constexpr float kStep = platform::Time::kFixedDeltaTime;

// The rival hangs at height 10 with Speed 10 and without gravity, so a velocity set by a test
// stays as it is until a move changes it.
class RivalMoves : public RivalTest {
 protected:
  void SetUp() override {
    open([&](platform::Engine& e) { r = makeRival(e, {0, 10, 0}, 10); });
    engine().frame();  // start-up binds the body and the model
    // This has to follow the first frame, because a rival that is disabled beforehand does not
    // start until it is switched on. Direct calls and delayed calls still work while it is off.
    r.enemy->setEnabled(false);
  }
  float moveParam() const { return r.animator->getFloat("Move"); }
  float jumpFloat() const { return r.animator->getFloat("Jump Float"); }

  Rival r;
};

// A start level, the amount handed to IncSpeed, and the level then expected in MoveSpeed,
// multiplier and the animator's "Move" alike.
struct LevelCase {
  float from;
  float amount;
  float expected;
};

class IncSpeedLevels : public RivalMoves, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(IncSpeedLevels, LevelIsClampedToOneToFourAndUsedAsMultiplier) {
  r.enemy->MoveSpeed = GetParam().from;
  r.enemy->IncSpeed(GetParam().amount);
  // Exact comparison works here because the clamp yields its bounds themselves: 3.98 + 0.05 would
  // be 4.03 and becomes 4, and 1 - 0.5 becomes 1.
  EXPECT_EQ(r.enemy->MoveSpeed, GetParam().expected);
  EXPECT_EQ(r.enemy->multiplier, GetParam().expected);
  EXPECT_EQ(moveParam(), GetParam().expected);
  // The delayed call is expected in the clamped cases too, where the level itself does not move.
  EXPECT_TRUE(r.enemy->isInvoking("OneTimeTrue"));
}

INSTANTIATE_TEST_SUITE_P(Levels, IncSpeedLevels,
                         ::testing::Values(LevelCase{3.98f, 0.05f, 4.0f},  // exactly 4
                                           LevelCase{4.0f, 0.05f, 4.0f},
                                           LevelCase{1.0f, -0.5f, 1.0f},
                                           LevelCase{1.0f, 0.1f, 1.1f},
                                           LevelCase{2.0f, 5.0f, 4.0f}));

TEST_F(RivalMoves, EachOfThreeQuickSpeedUpsReArmsTheGateHalfASecondLater) {
  std::vector<double> calledAt;
  const double t0 = engine().time().time();
  for (int i = 0; i < 3; ++i) {
    r.enemy->IncSpeed(0.05f);
    engine().runSeconds(0.1);
  }
  // About 0.3 s have passed and the first delayed call is due at 0.5 s, so any later true comes
  // from one of the three calls. They are due at 0.5, 0.6 and 0.7 s: a new speed-up neither
  // cancels nor postpones an earlier one.
  r.enemy->Onetime = false;
  while (engine().time().time() < t0 + 1.0) {
    engine().frame();
    if (r.enemy->Onetime) {
      calledAt.push_back(engine().time().time() - t0);
      // Closing the gate again makes the next call visible; left open, it would be counted in
      // every remaining frame.
      r.enemy->Onetime = false;
    }
  }
  ASSERT_EQ(calledAt.size(), 3u);
  const double frame = platform::HeadlessBackend::kFrameDuration;
  // The gate is looked at only after a whole frame, so a call may be seen up to one frame late.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_NEAR(calledAt[i], 0.5 + 0.1 * static_cast<double>(i), frame + 1e-6);
}

TEST_F(RivalMoves, JumpWhileNotReadyChangesNothing) {
  r.enemy->Onetime = false;
  r.body->setVelocity({0, -2, 5});
  inNextStep([&] { r.enemy->Jump(); });
  const Vec3 v = r.body->velocity();
  EXPECT_FLOAT_EQ(v.x, 0);
  EXPECT_FLOAT_EQ(v.y, -2);
  EXPECT_FLOAT_EQ(v.z, 5);
  EXPECT_EQ(r.jumps(), 0);
  EXPECT_EQ(jumpFloat(), 0);
  EXPECT_FALSE(r.onAir());
  EXPECT_FALSE(r.enemy->JumpCheck);
  EXPECT_FALSE(r.enemy->Onetime);
}

TEST_F(RivalMoves, JumpKeepsVelocityPushesUpAndSometimesSideways) {
  // With mass 1 an impulse is the velocity change itself: 10 / 2.2 * 2, about 9.09, times the step
  // time.
  const float up = kStep * (10 / 2.2f) * 2;    // Speed 10, multiplier 2, mass 1
  // The force is 120 times the step time, and acting over one step it is multiplied by the step
  // time once more.
  const float side = 10 * 12 * kStep * kStep;  // a force acts over one step
  std::set<int> draws;
  for (int i = 0; i < 60; ++i) {
    // The previous round's jump closed the gate, so it is opened again for each round.
    r.enemy->Onetime = true;
    r.enemy->multiplier = 2;
    r.body->setVelocity({0, -2, 5});
    // The same draws as the jump is about to make: the push, then the jump variant.
    platform::Random mirror = engine().random();
    // The mirror is a copy, so drawing from it leaves the engine's generator where the jump will
    // find it. Both ends of the range can be drawn, as the final check on 0 to 4 requires.
    const int push = mirror.range(0, 4);
    const int variant = mirror.range(1, 8);
    draws.insert(push);
    inNextStep([&] { r.enemy->Jump(); });
    const Vec3 v = r.body->velocity();
    // Draw 1 pushes right and draw 2 left; 0, 3 and 4 give no sideways push.
    EXPECT_NEAR(v.x, push == 1 ? side : (push == 2 ? -side : 0), 1e-5) << "draw " << push;
    EXPECT_NEAR(v.y, -2 + up, 1e-4);
    EXPECT_NEAR(v.z, 5, 1e-5);  // no forward impulse, no velocity reset
    EXPECT_EQ(jumpFloat(), variant);
    EXPECT_FALSE(r.enemy->Onetime);
    EXPECT_TRUE(r.enemy->JumpCheck);
    EXPECT_TRUE(r.onAir());
  }
  EXPECT_EQ(draws, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(r.jumps(), 60);
  EXPECT_FALSE(r.enemy->isInvoking("OneTimeTrue"));  // a jump schedules nothing
}

TEST_F(RivalMoves, BoostJumpNeedsNoReadinessAndResetsMultiplierBeforeItsImpulses) {
  r.enemy->Onetime = false;
  r.enemy->MoveSpeed = 3;
  r.enemy->multiplier = 3;
  r.body->setVelocity({0, -2, 5});
  inNextStep([&] { r.enemy->BoostJump(); });
  const Vec3 v = r.body->velocity();
  // The multiplier of 3 must not count: the push up is 5 times the step time, where a tripled one
  // would be 15 times. The speed level survives the reset, so the multiplier ends at 3 + 0.1 and
  // not at 1.1.
  EXPECT_NEAR(v.y, -2 + kStep * (10 * 0.5f), 1e-4);
  EXPECT_NEAR(v.z, 5 + kStep * 100, 1e-4);
  EXPECT_NEAR(v.x, 0, 1e-6);
  EXPECT_FLOAT_EQ(r.enemy->MoveSpeed, 3.1f);
  EXPECT_FLOAT_EQ(r.enemy->multiplier, 3.1f);
  EXPECT_FLOAT_EQ(moveParam(), 3.1f);
  EXPECT_FALSE(r.enemy->Onetime);
  EXPECT_TRUE(r.enemy->JumpCheck);
  EXPECT_TRUE(r.onAir());
  EXPECT_EQ(r.jumps(), 1);
  // The variant is not predicted here, only held to the range 1 to 8 that Jump draws from.
  EXPECT_GE(jumpFloat(), 1);
  EXPECT_LE(jumpFloat(), 8);
  EXPECT_TRUE(r.enemy->isInvoking("OneTimeTrue"));
}

TEST_F(RivalMoves, LeftRightJumpOnlyPushesUpAndEndsBothWallRunAnimations) {
  // The closed gate neither stops this move nor is opened by it.
  r.enemy->Onetime = false;
  r.enemy->multiplier = 2;
  r.animator->setBool("Wall Run L", true);
  r.animator->setBool("Wall Run R", true);
  r.body->setVelocity({1, -2, 5});
  inNextStep([&] { r.enemy->LeftRightJump(); });
  const Vec3 v = r.body->velocity();
  EXPECT_NEAR(v.x, 1, 1e-5);
  // The multiplier does count here: 10 * 2 gives 20 times the step time, while the sideways 1 and
  // forward 5 stay.
  EXPECT_NEAR(v.y, -2 + kStep * 10 * 2, 1e-4);
  EXPECT_NEAR(v.z, 5, 1e-5);
  EXPECT_FALSE(r.animator->getBool("Wall Run L"));
  EXPECT_FALSE(r.animator->getBool("Wall Run R"));
  EXPECT_FALSE(r.enemy->Onetime);
}

TEST_F(RivalMoves, MovesAreReachableByName) {
  const platform::TypeInfo& type = r.enemy->typeInfo();
  for (const char* name :
       {"Jump", "BoostJump", "IncSpeed", "LeftRightJump", "OneTimeTrue", "FogCollide"})
    EXPECT_NE(type.method(name), nullptr) << name;
  r.enemy->Onetime = false;
  type.method("OneTimeTrue")->call(*r.enemy, platform::MethodArg::none());
  EXPECT_TRUE(r.enemy->Onetime);
  // Starting from level 1, the result of 1.5 shows that the argument reaches the method through
  // the by-name call.
  type.method("IncSpeed")->call(*r.enemy, platform::MethodArg::of(0.5));
  EXPECT_FLOAT_EQ(r.enemy->MoveSpeed, 1.5f);
}

}  // namespace
}  // namespace rivals_test
