// The forward reactions while the gate is open: slide under a slide piece, vault an obstacle,
// boost off a jump pad. Each needs its exact name, its layer and its distance.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "player_course.h"

namespace {

using platform::Vec3;
using test_support::addBoxAt;

class SlideVaultJumpPad : public PlayerCourse {};

enum class Reaction { None, Slide, Vault, Pad };

// distance runs from the runner's centre to the near face of the piece.
struct PieceCase {
  const char* name;
  int layer;
  float distance;
  Reaction reaction;
};

TEST_F(SlideVaultJumpPad, EachPieceNeedsItsNameLayerAndDistance) {
  // Each reach is exclusive: a slide reacts at 4.9 but not at 5, a vault at 6.9 but not at 7, a
  // pad at 1.9 but not at 2. Rows with a wrong layer or letter case stay well within reach, so
  // distance cannot be what stops them.
  const PieceCase cases[] = {
      {"Slide", 12, 4.9f, Reaction::Slide},      {"Slide", 12, 5, Reaction::None},
      {"SliderBoost 2", 12, 1, Reaction::Slide}, {"Slide", 13, 3, Reaction::None},
      {"Slide", 11, 1, Reaction::None},          {"MeshCollider", 13, 6.9f, Reaction::Vault},
      {"MeshCollider", 13, 7, Reaction::None},   {"MeshCollider", 12, 3, Reaction::None},
      {"JumpBoost", 11, 1.9f, Reaction::Pad},    {"JumpBoost", 11, 2, Reaction::None},
      {"JumpBoost", 13, 1, Reaction::None},      {"jumpboost", 11, 1, Reaction::None},
  };
  for (const auto& c : cases) {
    game::Player& p = build([&](platform::Engine& e) {
      // Without ground the runner would run off and fire the Jump trigger, which would look like a
      // pad reaction.
      groundBelow(e);
      addBoxAt(e, c.name, Vec3::forward(), c.distance, c.layer);
    });
    step();
    const auto what = ::testing::Message()
                      << '"' << c.name << "\" layer " << c.layer << " at " << c.distance;
    const bool overIt = c.reaction == Reaction::Slide || c.reaction == Reaction::Vault;
    // Slide and vault share the JumpOver trigger, so this check cannot tell them apart;
    // JumpOverFloat does so in the tests below.
    EXPECT_EQ(anim().triggerCount(ids().JumpOver), overIt ? 1 : 0) << what;
    EXPECT_EQ(anim().triggerCount(ids().Jump), c.reaction == Reaction::Pad ? 1 : 0) << what;
    // Any reaction speeds the runner up, and IncSpeed lifts a MoveSpeed of 1 to its floor of 2.
    EXPECT_EQ(p.MoveSpeed, c.reaction == Reaction::None ? 1.0f : 2.0f) << what;
    EXPECT_EQ(plays(p.Speedup), c.reaction == Reaction::None ? 0 : 1) << what;
    EXPECT_EQ(p.isInvoking("OneTimeTrue"), c.reaction != Reaction::None) << what;
  }
}

TEST_F(SlideVaultJumpPad, SlideClosesTheGateWithoutAPush) {
  game::Player& p = build([](platform::Engine& e) {
    groundBelow(e);
    addBoxAt(e, "SliderBoost", Vec3::forward(), 2, game::kSlideLayer);
  });
  step();
  EXPECT_FALSE(p.Onetime);
  EXPECT_EQ(anim().getFloat(ids().JumpOverFloat), 0.0f);
  // The run animation follows MoveSpeed + 1, here 2 + 1.
  EXPECT_EQ(anim().getFloat(ids().Move), 3.0f);
  // Only the grounded run force moved it.
  EXPECT_VEC_NEAR(body().velocity(), Vec3(0, 0, kSpeed * kStep * kStep), 1e-5f);
}

TEST_F(SlideVaultJumpPad, VaultPushesUpAndDrawsItsVariant) {
  game::Player& p = build([](platform::Engine& e) {
    groundBelow(e);
    addBoxAt(e, "MeshCollider", Vec3::forward(), 4, game::kVaultLayer);
  });
  step();
  EXPECT_FALSE(p.Onetime);
  const float variant = anim().getFloat(ids().JumpOverFloat);
  EXPECT_GE(variant, 3.0f);
  EXPECT_LE(variant, 7.0f);
  EXPECT_EQ(variant, std::floor(variant));
  // The upward push is an impulse, so it carries one kStep; the run force acts over the step and
  // carries two.
  EXPECT_VEC_NEAR(body().velocity(), Vec3(0, kStep * 10, kSpeed * kStep * kStep), 1e-5f);
}

TEST_F(SlideVaultJumpPad, JumpPadAheadBoostJumpsWithoutResettingTheVelocity) {
  // No ground: nothing lands the runner in the same step.
  game::Player& p = build([](platform::Engine& e) {
    addBoxAt(e, "JumpBoost", Vec3::forward(), 1, game::kJumpPadLayer);
  });
  // Jump would zero this velocity, so the 2 still present in the final z shows that only BoostJump
  // ran.
  body().setVelocity({0, 0, 2});
  step();
  // BoostJump has closed the gate before the missing floor is handled, so no ordinary jump follows
  // in this step.
  EXPECT_FALSE(p.Onetime);
  EXPECT_TRUE(p.JumpCheck);
  EXPECT_TRUE(animBool(ids().OnAir));
  EXPECT_EQ(plays(p.bigjump), 1);
  EXPECT_EQ(plays(p.speedlines), 1);
  const float jumpFloat = anim().getFloat(ids().JumpFloat);
  EXPECT_GE(jumpFloat, 1.0f);
  EXPECT_LE(jumpFloat, 8.0f);
  // Impulses with the multiplier before the speed-up (1), added to the velocity it had.
  EXPECT_VEC_NEAR(body().velocity(), Vec3(0, kStep * (kSpeed / 12), 2 + kStep * (kSpeed * 0.25f)),
                  1e-5f);
  // A MoveSpeed of 2 gives multiplier 2 - 1 = 1, the same as before the boost.
  EXPECT_EQ(p.multiplier, 1.0f);
  EXPECT_EQ(p.MoveSpeed, 2.0f);
}

TEST_F(SlideVaultJumpPad, PiecesAheadAreIgnoredWhileTheGateIsClosed) {
  for (auto [name, layer] : {std::pair{"Slide", 12}, {"MeshCollider", 13}, {"JumpBoost", 11}}) {
    // The names are captured by initialisers because C++17 lambdas cannot capture structured
    // bindings directly. Distance 1 is within all three reaches, leaving the gate as the only
    // obstacle.
    game::Player& p = build([&, name = name, layer = layer](platform::Engine& e) {
      groundBelow(e);
      addBoxAt(e, name, Vec3::forward(), 1, layer);
    });
    p.Onetime = false;
    step();
    EXPECT_EQ(anim().triggerCount(ids().JumpOver), 0) << name;
    EXPECT_EQ(anim().triggerCount(ids().Jump), 0) << name;
    EXPECT_EQ(p.MoveSpeed, 1.0f) << name;
  }
}

}  // namespace
