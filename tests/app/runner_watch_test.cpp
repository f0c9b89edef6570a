// Falls into fog, stuck runners and how high runners rose, seen from outside the game between
// frames.
#include "apps/runner_watch.h"

#include <gtest/gtest.h>

#include "platform/core/describe.h"
#include "runner/course_vocabulary.h"
#include "runner/player.h"
#include "support/engine_fixture.h"
#include "support/runner_rig.h"

namespace {

using platform::SceneObject;
using platform::Vec3;

// A runner that only stands where the test puts it.
class Walker : public game::RunnerBody {
  ROOFTOP_COMPONENT(Walker)
 public:
  void fixedUpdate() override {}
  void Jump() override {}
  void LeftRightJump() override {}
  void FogCollide() override {}

 protected:
  void lookAhead(float) override {}
  const platform::RayHit* groundAndLedge(platform::RayHit&, platform::RayHit&, float) override {
    return nullptr;
  }
  void endOfClimb(float) override {}
  void sideRay(bool, float) override {}
};
ROOFTOP_DEFINE_COMPONENT(Walker)
void Walker::describe(platform::Describe<Walker>&) {}

class RunnerWatchTest : public EngineFixture {
 protected:
  RunnerWatchTest() {
    engine().openScene("Main", [this](platform::Engine& e) {
      SceneObject& spawns = e.createObject(std::string(game::kRivalSpawns));
      e.createObject("Spawn", &spawns).setPosition(rivalPoint);
      SceneObject& respawn = e.createObject("StartRespawn");
      respawn.setTag(std::string(game::kRespawnTag));
      e.createObject("Point", &respawn).setPosition(playerPoint);
    });
  }
  template <class T = Walker>
  T& runner(const std::string& name, Vec3 at) {
    test_support::RunnerRig rig;
    T& r = test_support::buildRunner<T>(engine(), {.name = name, .position = at}, &rig);
    r._rigidbody = rig.body;
    return r;
  }
  // Frames, each followed by a look, as a race run makes them.
  void watchFrames(int n) {
    for (int i = 0; i < n; ++i) {
      engine().frame();
      watch.observe(engine());
    }
  }

  const Vec3 rivalPoint{0, 0, 24};
  const Vec3 playerPoint{0, 0.5f, 40};
  app::RunnerWatch watch;
};

TEST_F(RunnerWatchTest, AJumpOntoOwnRespawnPointIsAFallAndOtherJumpsAreNot) {
  Walker& fallen = runner("Rival_1", {1, -7, 30});
  Walker& moved = runner("Rival_2", {1, -7, 60});
  Walker& wrongPoint = runner("Rival_3", {1, -7, 45});
  watchFrames(2);
  fallen.object().setPosition(rivalPoint);
  moved.object().setPosition({0, 0, 70});
  wrongPoint.object().setPosition(playerPoint);  // the player's point, not a rival's
  watchFrames(2);
  EXPECT_EQ(watch.falls(), 1);
}

TEST_F(RunnerWatchTest, ThePlayersPointsAreTheChildrenOfRespawnTaggedObjects) {
  game::Player& player = runner<game::Player>("Player", {1, -7, 36});
  watchFrames(2);
  player.object().setPosition(playerPoint);
  watchFrames(2);
  EXPECT_EQ(watch.falls(), 1);
  player.object().setPosition({1, -7, 28});
  watchFrames(1);
  player.object().setPosition(rivalPoint);
  watchFrames(2);
  EXPECT_EQ(watch.falls(), 1) << "a rival's respawn point is not the player's";
}

TEST_F(RunnerWatchTest, ARunnerCarriedFarByItsOwnSpeedHasNotFallen) {
  Walker& fast = runner("Rival_1", {0, 0, 0});
  fast._rigidbody->drag = 0;
  // 6 units a step, straight through the rivals' respawn point at z 24.
  fast._rigidbody->setVelocity({0, 0, 300});
  watchFrames(60);
  EXPECT_GT(fast.object().position().z, 250);
  EXPECT_EQ(watch.falls(), 0);
  EXPECT_TRUE(watch.stuck().empty());
}

TEST_F(RunnerWatchTest, ARunnerIsStuckOnceAfterFiveSecondsWithoutHalfAUnitOfZ) {
  Walker& still = runner("Rival_1", {0, 0, 10});
  Walker& creeping = runner("Rival_2", {3, 0, 10});
  for (int second = 1; second <= 12; ++second) {
    if (second % 4 == 0)
      creeping.object().setPosition({3, 0, 10 + 0.5f * static_cast<float>(second / 4)});
    watchFrames(60);
    if (second == 4) {
      EXPECT_TRUE(watch.stuck().empty()) << "not yet";
    }
  }
  EXPECT_EQ(watch.stuck(), std::vector<std::string>{still.object().path()});
}

TEST_F(RunnerWatchTest, ARespawnStartsTheStuckClockAfresh) {
  Walker& rival = runner("Rival_1", {0, -7, 30});
  watchFrames(4 * 60);
  rival.object().setPosition(rivalPoint);  // back and up, z lower than before
  watchFrames(4 * 60);
  EXPECT_EQ(watch.falls(), 1);
  EXPECT_TRUE(watch.stuck().empty()) << "four seconds since the respawn";
  watchFrames(61);  // five seconds after the frame that saw the respawn
  EXPECT_EQ(watch.stuck().size(), 1u);
}

TEST_F(RunnerWatchTest, TheHighestRiseIsOverTheCourseUnderARunnerOrTheLastPieceBeforeAGap) {
  // A roof with its top at 0 up to z 20, fog in the gap after it, a roof with its top at 5 beyond.
  test_support::addBox(engine(), "Building_Roof_01", {0, -5, 10}, {6, 10, 20});
  test_support::addBox(engine(), std::string(game::kFogBelow), {0, -8, 30}, {6, 1, 20});
  test_support::addBox(engine(), "Building_Roof_02", {0, 0, 50}, {6, 10, 20});
  Walker& leader = runner("Rival_1", {0, 1, 10});
  Walker& other = runner("Rival_2", {2, 1, 10});
  watchFrames(1);
  EXPECT_FLOAT_EQ(watch.highestRise(), 1);
  other.object().setPosition({2, 4, 12});
  leader.object().setPosition({0, 9, 30});  // over the gap: measured from the roof it left
  watchFrames(1);
  EXPECT_FLOAT_EQ(watch.highestRise(), 9);
  EXPECT_EQ(watch.highestRiser(), leader.object().path());
  leader.object().setPosition({0, 12, 50});  // 7 over the higher roof
  watchFrames(1);
  EXPECT_FLOAT_EQ(watch.highestRise(), 9);
}

}  // namespace
