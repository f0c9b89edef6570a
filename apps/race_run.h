#pragma once
// One race of the open race scene, driven from outside as a player would: the play control is
// pressed, frames run, and the end panel ends it. Used by headless play, simulate and the
// benchmark alike.
#include <stdexcept>
#include <string>

#include "apps/race_result.h"
#include "apps/runner_watch.h"
#include "platform/core/ref.h"

namespace platform {
class Engine;
class Image;
class SceneObject;
class Text;
}  // namespace platform
namespace game {
class GameManager;
}  // namespace game

namespace app {

class RaceClock;

// The race scene lacks what a race is driven by; the message names the object.
class RaceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RaceRun {
 public:
  static constexpr const char* kRaceScene = "Main";
  // Seconds of frames the race scene may take to open.
  static constexpr double kOpenLimit = 60;
  // Game seconds after play was pressed within which the end panel must show.
  static constexpr double kTimeLimit = 600;
  static constexpr const char* kPlayButton = "playeButton";
  static constexpr const char* kEndPanel = "EndPanel";
  static constexpr const char* kWinPanel = "WinPanel";
  static constexpr const char* kPlaceLabel = "PlayerPositiontext";
  static constexpr const char* kProgressBar = "ProgressImage";
  static constexpr int kAllStagesDone = 101;

  // From the open scene (the loading screen, say) runs frames until "Main" is open and has run
  // its first frame, in which its components start. False when the game quit first. Throws
  // RaceError when "Main" is not open within kOpenLimit seconds of frames.
  static bool openRaceScene(platform::Engine& engine);

  explicit RaceRun(platform::Engine& engine, double timeLimit = kTimeLimit);
  ~RaceRun();
  RaceRun(const RaceRun&) = delete;
  RaceRun& operator=(const RaceRun&) = delete;

  // Reads the stage from the save and presses play. The race scene must be open and have run
  // a frame, so that its components have started. At stage 101 nothing is pressed and the run
  // is over at once. Throws RaceError when an object the race is driven by is missing or the
  // play control cannot be pressed.
  void begin();
  // One frame, then a look at the runners and the panels. False once the race is over: the
  // end panel showed, the time limit passed (also in frames, should game time stand still) or
  // the game quit.
  bool advance();
  bool over() const { return result_.outcome != RaceResult::Outcome::Unfinished || timedOut_; }

  // "place 3 RD  progress 41%": what the race panel shows now.
  std::string standings() const;
  // How the race stands, or ended.
  RaceResult result() const;

 private:
  platform::SceneObject& require(const char* name) const;
  void readStandings();

  platform::Engine& engine_;
  double limit_;
  platform::Ref<platform::SceneObject> endPanel_;
  platform::Ref<platform::SceneObject> winPanel_;
  platform::Ref<platform::Text> placeLabel_;
  platform::Ref<platform::Image> progressBar_;
  platform::Ref<game::GameManager> manager_;
  platform::Ref<RaceClock> clock_;
  RunnerWatch watch_;
  RaceResult result_;
  double startUnscaled_ = 0;
  bool timedOut_ = false;
};

}  // namespace app
