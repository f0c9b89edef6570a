#pragma once
// Drives a real race of the race scene headless and records what each runner did: when it
// crossed the finish line, how long it stayed put at most, how often it fell into fog.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace content_test {

struct RunnerRecord {
  std::string name;
  bool isPlayer = false;
  platform::Ref<platform::SceneObject> root;
  double finishedAt = -1;  // seconds of game time after the start; -1: never
  double longestStay = 0;  // longest time it stayed within 1 of one spot while racing
  double stayAnchorTime = 0;
  platform::Vec3 stayAnchor;
  bool raced = false;  // its runner component was switched on at some point
  int respawns = 0;    // jumps back of more than 3 units in one frame
  platform::Vec3 last;
  std::string stayWhere;  // where the longest stay happened
};

// What the player's runner did during the race, read from its flags and animation parameters.
struct PlayerMoves {
  bool climbed = false;      // "Climb" was set
  bool wallRanLeft = false;  // Left was set
  bool wallRanRight = false;
  bool boostJumped = false;  // "Jump Float" was set, which only the boost jump does
  int jumpOvers = 0;         // "Jump Over" fired: slides and vaults
};

struct RaceRecord {
  std::vector<RunnerRecord> runners;
  int playerPlace = 0;       // Playerindex when the player finished; 0: did not finish
  double playerTime = -1;    // seconds of game time from the start to the player's finish
  std::vector<int> pattern;  // the course, as GameManager::patternNum
  std::string log;           // the diagnostic log of the race
  PlayerMoves moves;
  const RunnerRecord* player() const;
  bool everyoneFinished() const;  // every runner that raced
  std::string describe() const;   // one line per runner, for failure messages
};

struct RaceOptions {
  int stage = 3;
  unsigned long seed = 1;
  // Course segment templates to use instead of the scene's Patterns (files under assets/).
  std::optional<std::vector<std::string>> patterns;
  double timeLimit = 150;  // seconds of game time after the start
  // After the player's finish, let the rivals run on (the player's runner is switched off and
  // game time resumed) until each of them has finished or the limit is reached.
  bool runOnAfterPlayer = false;
  // Called after every frame of the race with the seconds since the start (tracing).
  std::function<void(double)> onFrame;
};

// Loads the race scene (build index 1 of a scene list of the loading scene and "Main") into
// `engine`, starts the race with the play control and runs it.
RaceRecord runRace(platform::Engine& engine, const RaceOptions& options);

// Every segment template file under assets/segments, relative to assets/.
std::vector<std::string> segmentFiles();

}  // namespace content_test
