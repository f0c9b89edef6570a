#pragma once
// A race field on the benchmark course with the real runner logic: the player's locomotion on
// the first runner and the rivals' (or the player's) on the others, each put back at its start
// before the finish line so the race never runs out of course.
#include <vector>

#include "bench/bench_course.h"
#include "platform/core/component.h"
#include "runner/runner_body.h"

namespace bench {

// Puts a runner back at its start before it reaches the finish line, so the race never runs
// out of course and no rival finishes (which would remove its component).
class LapReset : public platform::Component {
  ROOFTOP_COMPONENT(LapReset)
 public:
  platform::Vec3 start;
  float endZ = 0;
  int laps = 0;
  void fixedUpdate() override {
    if (object().position().z > endZ) {
      object().setPosition(start);
      ++laps;
    }
  }
};

enum class Field { Players, PlayerAndRivals };

struct RaceField {
  BenchEngine world;
  Course course;
  std::vector<game::RunnerBody*> runners;  // the first is always a Player
  std::vector<LapReset*> laps;

  // Builds the field and runs `warmUpSteps` steps.
  RaceField(Field field, int warmUpSteps, const CourseOptions& options = {});
  // Units of course covered by all runners since the start.
  double distanceRun() const;
};

}  // namespace bench
