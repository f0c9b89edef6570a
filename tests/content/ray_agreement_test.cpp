// Rays in real races see every box where it stands: the physics ray cast agrees with a test of
// every collider one by one, on fixed boxes and on the runners the solver has just moved.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/physics/box_collider.h"
#include "platform/physics/box_ray.h"
#include "platform/physics/physics_world.h"
#include "race_harness.h"
#include "runner/course_vocabulary.h"
#include "runner/runner_body.h"
#include "support/engine_fixture.h"

namespace {

using platform::BoxCollider;
using platform::Vec3;

struct BruteHit {
  bool hit = false;
  double distance = 0;
  const BoxCollider* collider = nullptr;
};

// The nearest collider the ray meets, trying every one; a ray from inside a box ignores it.
BruteHit bruteForce(platform::Engine& engine, const Vec3& origin, int axis, bool negative,
                    double length) {
  const double o[3] = {origin.x, origin.y, origin.z};
  double d[3] = {0, 0, 0};
  d[axis] = negative ? -1 : 1;
  BruteHit best;
  for (BoxCollider* c : engine.findObjectsOfType<BoxCollider>()) {
    if (!c->enabled()) continue;
    if (c->isTrigger && !engine.physics().raysHitTriggers()) continue;
    const platform::SceneObject& obj = c->object();
    const platform::OrientedBox box = platform::OrientedBox::fromCollider(
        obj.position(), obj.rotation(), obj.lossyScale(), c->size, c->center);
    const platform::BoxRayResult r = platform::intersectBox(box, o, d, length);
    if (r.kind != platform::BoxRayResult::Kind::Hit) continue;
    if (!best.hit || r.distance < best.distance) best = {true, r.distance, c};
  }
  return best;
}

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
          Vec3 direction;
          (axis == 0 ? direction.x : axis == 1 ? direction.y : direction.z) = negative ? -1 : 1;
          platform::RayHit hit;
          const bool cast = engine.physics().raycast(origin, direction, 50, hit);
          const BruteHit brute = bruteForce(engine, origin, axis, negative, 50);
          ++rays;
          if (brute.hit && brute.collider->object().layer() == game::kRunnerLayer) ++onRunners;
          const bool agree =
              cast == brute.hit && (!cast || std::abs(hit.distance - brute.distance) < 1e-4);
          if (!agree && ++disagreements == 1)
            first = "ray from (" + std::to_string(origin.x) + ", " + std::to_string(origin.y) +
                    ", " + std::to_string(origin.z) + ") along axis " + std::to_string(axis) +
                    (negative ? "-" : "+") + ": cast " +
                    (cast ? hit.object->path() + " at " + std::to_string(hit.distance) : "none") +
                    ", every collider " +
                    (brute.hit
                         ? brute.collider->object().path() + " at " + std::to_string(brute.distance)
                         : "none");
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
