#pragma once
// Watches every runner of a race from outside the game, frame by frame: falls into fog and
// runners that got stuck, and who crossed the finish line first.
//
// A fall is seen as its respawn: between two frames the runner moved more than its velocity
// accounts for (kTeleport units beyond it) and came down on one of its own respawn points (the
// player's: the children of the objects tagged "Respawn"; a rival's: the children of "Spawns").
// A runner is stuck when its z did not grow by kStuckGain within kStuckSeconds of game time.
// The stretch is measured from the last time z grew by that much, or from its last respawn;
// each runner counts as stuck once per race.
//
// A runner's rise is how high it stands above the course under it: above the first course piece
// a ray straight down finds, or, over a gap (fog or nothing below), above the last piece it was
// over. The highest rise of the race says whether a runner was thrown far above the roofs.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace platform {
class Engine;
}
namespace game {
class RunnerBody;
}

namespace app {

class RunnerWatch {
 public:
  static constexpr float kTeleport = 2;       // world units
  static constexpr float kLandingReach = 1;   // world units from the respawn point, plus a step
  static constexpr float kStuckGain = 0.5f;   // world units along z
  static constexpr double kStuckSeconds = 5;  // game time

  // After each frame while the race runs. Runners are those whose runner component is enabled
  // on an active object; a rival that crossed the finish line has none and is no longer seen.
  void observe(platform::Engine& engine);

  int falls() const { return falls_; }
  // The path of every runner that got stuck, in the order it happened.
  const std::vector<std::string>& stuck() const { return stuck_; }
  // The first runner seen to leave the race while its object stays: a rival that crossed the
  // finish line loses its runner component. Empty while none has.
  const std::string& firstFinisher() const { return firstFinisher_; }
  // The path of the player's runner, once seen.
  const std::string& playerPath() const { return playerPath_; }
  // The highest any runner rose above the course, in world units (0 before any was seen over
  // the course), and that runner's path.
  float highestRise() const { return highestRise_; }
  const std::string& highestRiser() const { return highestRiser_; }

 private:
  struct Watched {
    platform::Ref<platform::SceneObject> object;
    const platform::SceneObject* identity;  // to find the entry again; compared only
    platform::Vec3 last;
    double lastTime;
    float anchorZ;  // z at the start of the current stretch
    double anchorTime;
    bool stuck = false;
    bool seen = false;        // in this frame's look
    bool overCourse = false;  // courseY holds the top of a piece it was over
    float courseY = 0;
  };
  Watched& entryFor(game::RunnerBody& runner, double now);
  bool respawned(platform::Engine& engine, game::RunnerBody& runner, const Watched& w,
                 double now) const;
  void measureRise(platform::Engine& engine, Watched& w, const platform::SceneObject& runner);

  std::vector<Watched> watched_;
  std::vector<game::RunnerBody*> scratch_;
  int falls_ = 0;
  std::vector<std::string> stuck_;
  std::string firstFinisher_;
  std::string playerPath_;
  float highestRise_ = 0;
  std::string highestRiser_;
};

}  // namespace app
