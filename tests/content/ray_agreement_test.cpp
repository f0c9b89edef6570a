// Rays in real races see every box where it stands: the physics ray cast agrees with a test of
// every collider one by one, on fixed boxes and on the runners the solver has just moved.
#include <gtest/gtest.h>

#include <random>

#include "race_harness.h"
#include "runner/course_vocabulary.h"
#include "runner/runner_body.h"
#include "support/engine_fixture.h"
#include "support/every_collider_ray.h"

namespace {

using platform::Vec3;

class RayAgreement : public EngineFixture {};

TEST_F(RayAgreement, RandomAxisRaysAfterRaceStepsAgreeWithEveryColliderTriedInTurn) {
  int rays = 0, onRunners = 0, disagreements = 0;
  std::string first;
  for (unsigned long seed : {3ul}) {
    platform::Engine& engine = this->engine();
    std::mt19937 random(static_cast<unsigned>(seed));
    std::uniform_real_distribution<float> spread(-1.5f, 1.5f);
    std::uniform_int_distribution<int> axisOf(0, 5);
    content_test::RaceOptions options;
    options.stage = 40;
    options.seed = seed;
    options.timeLimit = 40;
    options.onFrame = [&](double) {
      // Around every runner, where the solver has just moved a body.
      for (game::RunnerBody* runner : engine.findObjectsOfType<game::RunnerBody>()) {
        const Vec3 at = runner->object().position();
        for (int i = 0; i < 8; ++i) {
          // Aimed at the runner's box from 3 units away, across its edges as often as not.
          const int pick = axisOf(random);
          const int axis = pick % 3;
          const bool negative = pick >= 3;
          float offset[3] = {spread(random) * 0.3f, spread(random) * 0.6f + 0.8f,
                             spread(random) * 0.3f};
          offset[axis] = negative ? 3.0f : -3.0f;
          const Vec3 origin{at.x + offset[0], at.y + offset[1], at.z + offset[2]};
          const test_support::RayComparison c = test_support::compareCast(
              engine, origin, test_support::axisDirection(axis, negative), 50);
          ++rays;
          if (c.every.hit && c.every.collider->object().layer() == game::kRunnerLayer) ++onRunners;
          if (!c.agree && ++disagreements == 1) first = c.why;
        }
      }
    };
    content_test::runRace(engine, options);
  }
  EXPECT_GT(rays, 50000);
  EXPECT_GT(onRunners, 20000) << "the rays must meet runners the solver moved";
  EXPECT_EQ(disagreements, 0) << "of " << rays << " rays; the first: " << first;
}

}  // namespace
