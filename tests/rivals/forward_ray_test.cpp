// The forward ray: jump towards a climbable wall, climb it when very close, and the obstacles
// ahead (slide piece, vault obstacle, jump pad). The rival stands on a climbable roof, so a jump
// made in the step is followed by the landing of the same step.
#include <cmath>
#include <string>

#include "rivals/rival_rig.h"

namespace rivals_test {
namespace {

using platform::Vec3;

// x and z are 0, so a distance ahead of the rival is also a world z. `makeAhead` relies on this:
// it places pieces by `d` alone and would be off if z changed here.
constexpr Vec3 kAt{0, 1, 0};

// A piece whose near face lies exactly `d` ahead of the rival (it spans d..3d, so centre and
// size are exact doubles of `d`), tall enough for both forward rays.
void makeAhead(platform::Engine& e, const std::string& name, float d, int layer = 0) {
  // For d = 2 the centre is at z 4 and the depth is 4, so the piece spans z 2 to 6. In height it
  // runs from -1 to 3, around the rival's 1.
  makeBox(e, name, {0, kAt.y, 2 * d}, {4, 4, 2 * d}, layer);
}

struct WallCase {
  const char* name;
  float d;
  bool jumps;
  bool climbs;
};

class ForwardWall : public RivalTest, public ::testing::WithParamInterface<WallCase> {};

// One step per case. Climbing and jumping exclude each other, and between 0.6 and 1 the rival does
// neither.
TEST_P(ForwardWall, JumpsStrictlyBetweenOneAndThreeAndClimbsBelowPointSix) {
  const WallCase& c = GetParam();
  Rival r;
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeRoof(e, kAt);
    makeAhead(e, c.name, c.d);
  });
  // Exact equality on purpose: the cases at 0.6, 1 and 3 sit right on a limit, and a ray off by
  // one rounding step would test the other side. It is measured before the step, which may move
  // the rival.
  ASSERT_EQ(rayDistance(engine(), kAt, Vec3::forward()), c.d);
  step();
  EXPECT_EQ(r.jumps(), c.jumps ? 1 : 0);
  // Unlike `Onetime`, this flag is not cleared by the landing, so it still shows after the step
  // that the forward jump has been used.
  EXPECT_EQ(r.enemy->JumpCheckForward, c.jumps);
  if (c.jumps) {
    // The landing of the same step re-arms the gate at once.
    EXPECT_TRUE(r.enemy->Onetime);
    EXPECT_FALSE(r.enemy->JumpCheck);
    EXPECT_FALSE(r.onAir());
  }
  EXPECT_EQ(r.enemy->ClimbCheck, c.climbs);
  EXPECT_EQ(r.animator->getBool("Climb"), c.climbs);
  if (c.climbs) {
    // One step of climbing gives 200 x 0.02 = 4 upwards; the rival has no gravity here to take
    // anything off.
    EXPECT_NEAR(r.body->velocity().y, 200 * platform::Time::kFixedDeltaTime, 1e-4);
  }
}

// Each limit has a case on it and one just inside: 0.59 climbs and 0.6 does not, 1.01 jumps and 1
// does not, 2.99 jumps and 3 does not. The names at distance 2 show that case is ignored and that
// "Wall" alone is not climbable.
INSTANTIATE_TEST_SUITE_P(Distances, ForwardWall,
                         ::testing::Values(WallCase{"Building", 0.59f, false, true},
                                           WallCase{"Building", 0.6f, false, false},
                                           WallCase{"Building", 0.8f, false, false},
                                           WallCase{"Building", 1.0f, false, false},
                                           WallCase{"Building", 1.01f, true, false},
                                           WallCase{"BUILDINGblock", 2.0f, true, false},
                                           WallCase{"grilling_03", 2.0f, true, false},
                                           WallCase{"sc_prop_roof_entrance", 2.0f, true, false},
                                           WallCase{"Building", 2.99f, true, false},
                                           WallCase{"Building", 3.0f, false, false},
                                           WallCase{"Wall", 2.0f, false, false}));

using ForwardJump = RivalTest;

// The first step meets the wall with the gate closed: no jump comes, yet `JumpCheckForward` is
// set. Opening the gate by hand then leaves that flag as the only thing holding back the second
// step.
TEST_F(ForwardJump, IsSpentEvenWhenTheRivalWasNotReady) {
  Rival r;
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeRoof(e, kAt);
    makeAhead(e, "Building", 2);
  });
  engine().frame();
  r.enemy->Onetime = false;
  step();
  EXPECT_EQ(r.jumps(), 0);
  EXPECT_TRUE(r.enemy->JumpCheckForward);
  r.enemy->Onetime = true;
  step();
  EXPECT_EQ(r.jumps(), 0);  // no second forward jump before a run-off
}

TEST_F(ForwardJump, WaitsWhileClimbing) {
  Rival r;
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeRoof(e, kAt);
    makeAhead(e, "Building", 2);
  });
  engine().frame();
  // Set by hand, because a wall 2 ahead is too far to start a climb. The flag checked below must
  // stay false, so the wait does not use up the forward jump.
  r.enemy->ClimbCheck = true;
  step();
  EXPECT_EQ(r.jumps(), 0);
  EXPECT_FALSE(r.enemy->JumpCheckForward);
}

enum class Reaction { None, Slide, Vault, Boost };

struct ObstacleCase {
  const char* name;
  int layer;
  float d;
  bool ready;
  Reaction reaction;
};

class Obstacle : public RivalTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(Obstacle, ActsOnlyOnExactNameLayerAndDistanceWhileReady) {
  const ObstacleCase& c = GetParam();
  Rival r;
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeRoof(e, kAt);
    makeAhead(e, c.name, c.d, c.layer);
  });
  engine().frame();
  // The readiness gate is set just before the step, so the case alone decides whether the obstacle
  // may act.
  r.enemy->Onetime = c.ready;
  step();
  const float t = platform::Time::kFixedDeltaTime;
  const float overFloat = r.animator->getFloat("Jump Over Float");
  switch (c.reaction) {
    case Reaction::None:
      EXPECT_EQ(r.jumpOvers(), 0);
      EXPECT_EQ(r.jumps(), 0);
      EXPECT_EQ(r.enemy->MoveSpeed, 1);
      // For the cases that are not ready this also shows that merely standing on the roof does not
      // open the gate; that takes a landing after time in the air.
      EXPECT_EQ(r.enemy->Onetime, c.ready);
      break;
    case Reaction::Slide:
      EXPECT_EQ(r.jumpOvers(), 1);
      // The float tells the two moves apart: 0 is the slide, while a vault picks a value from 3
      // up.
      EXPECT_EQ(overFloat, 0);
      EXPECT_FLOAT_EQ(r.enemy->MoveSpeed, 1.05f);
      // A slide or vault leaves the gate closed at the end of the step, as it is no jump that the
      // roof below could turn into a landing.
      EXPECT_FALSE(r.enemy->Onetime);
      break;
    case Reaction::Vault:
      EXPECT_EQ(r.jumpOvers(), 1);
      // The value may differ from run to run, so the test accepts 3, 4, 5, 6 or 7; the comparison
      // with `trunc` rejects anything in between, such as 4.5.
      EXPECT_TRUE(overFloat >= 3 && overFloat <= 7 && overFloat == std::trunc(overFloat));
      EXPECT_FLOAT_EQ(r.enemy->MoveSpeed, 1.05f);
      EXPECT_FALSE(r.enemy->Onetime);
      EXPECT_NEAR(r.body->velocity().y, 10 * t, 1e-4);
      break;
    case Reaction::Boost:
      EXPECT_EQ(r.jumps(), 1);
      EXPECT_FLOAT_EQ(r.enemy->MoveSpeed, 1.1f);
      // Half the vault's lift: 10 x 0.5 x 0.02 = 0.1 against 0.2.
      EXPECT_NEAR(r.body->velocity().y, 10 * 0.5f * t, 1e-4);
      // Only a lower bound, 100 x 0.02 = 2, because the run force on the roof can add to the
      // forward speed in the same step.
      EXPECT_GT(r.body->velocity().z, 100 * t - 1e-4);
      break;
  }
}

// The reach differs by piece: below 5 for the slide, 7 for the vault and 2 for the pad, each with
// a case on the limit. "Slide " with its trailing space and the "SliderBoost" names rule out
// matching by prefix, and a right name on a wrong layer does nothing.
INSTANTIATE_TEST_SUITE_P(
    Pieces, Obstacle,
    ::testing::Values(ObstacleCase{"Slide", 12, 4.9f, true, Reaction::Slide},
                      ObstacleCase{"Slide", 12, 5.0f, true, Reaction::None},
                      ObstacleCase{"Slide", 12, 2.0f, false, Reaction::None},
                      ObstacleCase{"Slide", 11, 2.0f, true, Reaction::None},
                      ObstacleCase{"Slide ", 12, 2.0f, true, Reaction::None},
                      ObstacleCase{"SliderBoost", 12, 2.0f, true, Reaction::None},
                      ObstacleCase{"SliderBoost 1", 12, 2.0f, true, Reaction::None},
                      ObstacleCase{"SliderBoost 2", 12, 2.0f, true, Reaction::None},
                      ObstacleCase{"MeshCollider", 13, 6.9f, true, Reaction::Vault},
                      ObstacleCase{"MeshCollider", 13, 7.0f, true, Reaction::None},
                      ObstacleCase{"MeshCollider", 12, 2.0f, true, Reaction::None},
                      ObstacleCase{"JumpBoost", 11, 1.9f, true, Reaction::Boost},
                      ObstacleCase{"JumpBoost", 11, 2.0f, true, Reaction::None},
                      ObstacleCase{"JumpBoost", 11, 1.0f, false, Reaction::None}));

}  // namespace
}  // namespace rivals_test
