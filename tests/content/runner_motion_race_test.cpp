// What the runners' models show during whole races of the race scene: one state for one
// situation (no state flickers for a frame between two frames of another), never the idle pose
// while a runner crosses the roof, and a wall run only while the runner is in the air beside its
// wall.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/physics/rigid_body.h"
#include "race_harness.h"
#include "runner/course_vocabulary.h"
#include "runner/player.h"
#include "runner/runner_body.h"
#include "support/engine_fixture.h"

namespace {

struct Frame {
  std::string state;
  bool climb, onAir;
  float speed;    // across the roof, metres a second
  int situation;  // the bools the runner sets, one bit each
  int moves;      // jumps and jump-overs fired so far
};

struct Watched {
  std::string name;
  platform::Ref<platform::SceneObject> root;
  std::vector<Frame> frames;  // while active
};

class RunnerMotionInRaces : public EngineFixture {};

TEST_F(RunnerMotionInRaces, OneStateForOneSituationAndNoIdlePoseWhileMoving) {
  const game::AnimParams& ids = game::AnimParams::get();
  int climbFrames = 0, wallRunFrames = 0, idleFrames = 0;
  for (unsigned long seed = 1; seed <= 8; ++seed) {
    std::vector<Watched> watched;
    content_test::RaceOptions options;
    options.stage = 3;
    options.seed = seed;
    options.onFrame = [&](double) {
      if (watched.empty())
        for (auto* r : engine().findObjectsOfTypeIncludingInactive<game::RunnerBody>())
          watched.push_back({r->object().name(), &r->object(), {}});
      for (Watched& w : watched) {
        auto* body = w.root ? w.root->getComponent<game::RunnerBody>() : nullptr;
        const platform::Animator* a = body ? body->animator() : nullptr;
        if (!a || !w.root->activeInHierarchy()) continue;
        const platform::Vec3 v = w.root->getComponent<platform::RigidBody>()->velocity();
        const int situation = a->getBool(ids.Climb) | a->getBool(ids.WallRunL) << 1 |
                              a->getBool(ids.WallRunR) << 2 | a->getBool(ids.OnAir) << 3;
        w.frames.push_back({a->currentStateName(), a->getBool(ids.Climb), a->getBool(ids.OnAir),
                            std::hypot(v.x, v.z), situation,
                            a->triggerCount(ids.Jump) + a->triggerCount(ids.JumpOver)});
      }
    };
    content_test::runRace(engine(), options);
    for (const Watched& w : watched) {
      const std::vector<Frame>& f = w.frames;
      for (size_t i = 0; i < f.size(); ++i) {
        const std::string where = "seed " + std::to_string(seed) + ", " + w.name + ", frame " +
                                  std::to_string(i) + ", " + f[i].state;
        // A state for one frame between two of another, while the runner's situation stayed
        // and it fired no new move: a flicker of the controller's own.
        if (i > 0 && i + 1 < f.size() && f[i - 1].situation == f[i].situation &&
            f[i].situation == f[i + 1].situation && f[i - 1].moves == f[i + 1].moves) {
          EXPECT_FALSE(f[i].state != f[i - 1].state && f[i + 1].state == f[i - 1].state)
              << where << ": one frame between two of " << f[i - 1].state;
        }
        if (f[i].state == "Idle") {
          ++idleFrames;
          EXPECT_LT(f[i].speed, 1.5f) << where << ": standing while it moves";
        }
        if (f[i].state.rfind("WallRun", 0) == 0) {
          ++wallRunFrames;
          EXPECT_TRUE(f[i].onAir && !f[i].climb) << where << ": a wall run off the wall";
        }
        if (f[i].state == "Climb") ++climbFrames;
      }
    }
  }
  // The races did climb, run along walls and stand at the start.
  EXPECT_GT(climbFrames, 100);
  EXPECT_GT(wallRunFrames, 100);
  EXPECT_GT(idleFrames, 0);
}

}  // namespace

namespace {

// The poses are for the eye only: a race whose rigs go unposed, as in headless play and
// simulation where nobody looks, runs exactly as one whose rigs the race camera shows. Each race
// has an engine of its own, as a simulation's races do.
TEST(RigPoses, NeverChangeTheRace) {
  for (unsigned long seed = 1; seed <= 3; ++seed) {
    std::string shown[2];
    long playerPoses[2] = {0, 0};
    for (int looked = 0; looked < 2; ++looked) {
      platform::HeadlessRun run(ROOFTOP_TEST_ASSETS);
      run.backend.setShowsPictures(looked == 1);
      std::unique_ptr<platform::Engine>& engine = run.engine;
      content_test::RaceOptions options;
      options.stage = 3;
      options.seed = seed;
      game::RunnerBody* player = nullptr;
      options.onFrame = [&](double) {
        if (!player) player = engine->findObjectOfType<game::Player>();
        if (player && player->animator()) playerPoses[looked] = player->animator()->posesWritten();
      };
      const content_test::RaceRecord record = content_test::runRace(*engine, options);
      shown[looked] = record.describe() + " in " + std::to_string(record.playerTime) + " s";
    }
    EXPECT_EQ(shown[0], shown[1]) << "seed " << seed;
    EXPECT_EQ(playerPoses[0], 0) << "nobody looks: the runner goes unposed";
    EXPECT_GT(playerPoses[1], 1000) << "the race camera shows the runner";
  }
}

}  // namespace
