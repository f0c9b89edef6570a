// One physics step of a race: eleven runners on a course of 300 static boxes, each casting the
// six rays of a runner's step and pushed by one force.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/bench_course.h"
#include "platform/core/describe.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_hit.h"
#include "platform/physics/rigid_body.h"

namespace {

using platform::RayHit;
using platform::Vec3;

// Stands in for a runner's locomotion step: its six rays, a climb when a wall is close, the run
// force, and a respawn at its start when it falls or reaches the end.
class BenchRunner : public platform::Component {
  ROOFTOP_COMPONENT(BenchRunner)
 public:
  Vec3 start;
  float endZ = 0;
  float runForce = 12;
  int hits = 0;

  void awake() override { body_ = getComponent<platform::RigidBody>(); }
  void fixedUpdate() override {
    castRays();
    body_->addForce(object().forward() * runForce);
    const Vec3 p = object().position();
    if (p.y < -10 || p.z > endZ) object().setPosition(start);
  }
  // The six rays, with the climb that the forward one may start.
  void castRays() {
    platform::PhysicsWorld& physics = engine().physics();
    physics.ignoreLayerCollision(8, 8);
    const float t = engine().time().fixedDeltaTime();
    const Vec3 p = object().position();
    RayHit hit;
    if (physics.raycast(p, Vec3::forward(), 200, hit)) {
      ++hits;
      if (hit.distance < 0.6f) body_->setVelocity(object().up() * 200 * t);
    }
    hits += physics.raycast(p, Vec3::down(), 200, hit);
    hits += physics.raycast(p + Vec3{0, 0, 1}, Vec3::down(), 200, hit);
    hits += physics.raycast(p - Vec3{0, 0.1f, 0}, Vec3::forward(), 200, hit);
    hits += physics.raycast(p, Vec3::right(), 400, hit);
    hits += physics.raycast(p, Vec3::left(), 400, hit);
  }

 private:
  platform::RigidBody* body_ = nullptr;
};

ROOFTOP_DEFINE_COMPONENT(BenchRunner)
void BenchRunner::describe(platform::Describe<BenchRunner>& d) {
  d.field("runForce", &BenchRunner::runForce);
}

struct Race {
  bench::BenchEngine world;
  bench::Course course;
  std::vector<BenchRunner*> runners;

  explicit Race(int warmUpSteps) {
    platform::Engine& engine = world.engine();
    course = bench::buildCourse(engine, {}, [&](platform::SceneObject& o, int) {
      runners.push_back(&o.addComponent<BenchRunner>());
    });
    for (size_t i = 0; i < runners.size(); ++i) {
      runners[i]->start = course.starts[i];
      runners[i]->endZ = course.length - 20;
    }
    // Long enough for every runner to cover the course once: every array Bullet and the engine
    // keep has reached its size.
    for (int i = 0; i < warmUpSteps; ++i) world.step();
  }
};

constexpr int kWarmUp = 6000;

// Targets: 40 µs per step and no allocation per step once warmed up.
void BM_PhysicsStep(benchmark::State& state) {
  Race race(kWarmUp);
  bench::AllocationScope allocations;
  for (auto _ : state) race.world.step();
  state.counters["allocs_per_step"] = allocations.perIteration(state.iterations());
  state.counters["static_boxes"] = race.course.staticBoxes;
  state.counters["runners"] = static_cast<double>(race.runners.size());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// The rays of one step: six for each of the eleven runners, without moving anything.
void BM_RayCast(benchmark::State& state) {
  Race race(kWarmUp);
  bench::AllocationScope allocations;
  for (auto _ : state)
    for (BenchRunner* r : race.runners) r->castRays();
  state.counters["allocs_per_step"] = allocations.perIteration(state.iterations());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(race.runners.size()) * 6);
  int hits = 0;
  for (BenchRunner* r : race.runners) hits += r->hits;
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RayCast)->Unit(benchmark::kMicrosecond);

}  // namespace
