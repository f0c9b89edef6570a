#pragma once
// A race course for benchmarks: a headless engine that runs exactly one physics step per frame,
// a course of static boxes in segments, and runners laid out as the game lays them out. Later
// benchmarks put the real runner components on the same course through `attach`.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/runtime/headless_run.h"

namespace bench {

// A headless run whose frames are one physics step long.
class BenchEngine {
 public:
  BenchEngine() { run_.backend.setFrameDuration(platform::Time::kFixedDeltaTime); }
  platform::Engine& engine() { return *run_.engine; }
  // One frame, which holds exactly one physics step.
  void step() { run_.engine->frame(); }

 private:
  platform::HeadlessRun run_{ROOFTOP_TEST_ASSETS};
};

struct CourseOptions {
  int segments = 50;  // six static boxes each
  int runners = 11;
  float segmentLength = 12;
};

struct Course {
  std::vector<platform::SceneObject*> runners;  // "Player" first, then "Enemy 1", ...
  std::vector<platform::Vec3> starts;           // each runner's start place
  platform::SceneObject* finish = nullptr;      // trigger volume on layer 14 at the end
  float length = 0;                             // along world z, from 0
  int staticBoxes = 0;
};

// Builds the course under a root "Blocks" (segment objects with their pieces as children), the
// finish line, and the runners: layer 8, a box collider, a rigid body with frozen rotation, a
// model holder with the animated model at child 1. `attach` adds each runner's components.
Course buildCourse(platform::Engine& engine, const CourseOptions& options,
                   const std::function<void(platform::SceneObject& runner, int index)>& attach);

}  // namespace bench
