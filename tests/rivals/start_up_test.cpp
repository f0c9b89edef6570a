// Start-up: the stage makes rivals stronger, and the rival binds its model and body.
#include <limits>

#include "rivals/rival_rig.h"

namespace rivals_test {
namespace {

struct StageCase {
  int stage;  // -1: "LevelNo" absent
  float expectedSpeed;
};

class StartUpStage : public RivalTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(StartUpStage, SpeedGrowsByFourPerStage) {
  if (GetParam().stage >= 0) prefs().setInt("LevelNo", GetParam().stage);
  Rival r;
  open([&](platform::Engine& e) { r = makeRival(e, {0, 1, 0}, 7.5f); });
  engine().frame();  // start-up runs before the first physics step
  EXPECT_FLOAT_EQ(r.enemy->Speed, GetParam().expectedSpeed);
  step(3);
  EXPECT_FLOAT_EQ(r.enemy->Speed, GetParam().expectedSpeed);  // only once
}

INSTANTIATE_TEST_SUITE_P(Stages, StartUpStage,
                         ::testing::Values(StageCase{-1, 7.5f}, StageCase{0, 7.5f},
                                           StageCase{3, 19.5f}, StageCase{5, 27.5f},
                                           // an edited save at the top of the int range
                                           StageCase{std::numeric_limits<int>::max(),
                                                     7.5f + 4.0f * 2147483647.0f}));

using StartUp = RivalTest;

TEST_F(StartUp, BindsAnimatedModelAndOwnBody) {
  Rival r;
  open([&](platform::Engine& e) { r = makeRival(e, {0, 1, 0}); });
  EXPECT_FALSE(r.enemy->player);
  engine().frame();
  EXPECT_TRUE(r.enemy->player.refersTo(r.model));
  EXPECT_TRUE(r.enemy->_rigidbody.refersTo(r.body));
}

TEST_F(StartUp, DisabledRivalStartsWhenTheRaceSwitchesItOn) {
  prefs().setInt("LevelNo", 3);
  Rival r;
  open([&](platform::Engine& e) { r = makeRival(e, {0, 1, 0}, 10); });
  r.enemy->setEnabled(false);
  step(2);
  EXPECT_FLOAT_EQ(r.enemy->Speed, 10);
  r.enemy->setEnabled(true);
  step();
  EXPECT_FLOAT_EQ(r.enemy->Speed, 22);
}

}  // namespace
}  // namespace rivals_test
