/*
 * Drives one race from outside: begin finds the scene's objects and presses play, advance runs a
 * frame and reads the panels, and result adds what the runner watch saw. The calls go in that
 * order, after openRaceScene, with advance repeated until it returns false. `result_` gathers the
 * readings, and its outcome together with `timedOut_` decides whether the race is over.
 */
#include "apps/race_run.h"

#include <cmath>

#include "apps/object_lookup.h"
#include "apps/press_button.h"
#include "apps/race_clock.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progress/saved_progress.h"
#include "race/game_manager.h"

namespace app {

using platform::SceneObject;

bool RaceRun::openRaceScene(platform::Engine& engine) {
  const platform::Time& time = engine.time();
  // The wait is measured from here, so time the engine had already run does not count against the
  // limit.
  const double start = time.unscaledTime();
  // A frame-time epsilon: 3600 frames of 1/60 s add up to a hair under 60.
  constexpr double kEpsilon = 1e-9;
  while (engine.sceneName() != kRaceScene) {
    if (engine.quitRequested()) return false;
    if (time.unscaledTime() - start + kEpsilon >= kOpenLimit)
      throw RaceError("the scene \"" + std::string(kRaceScene) + "\" did not open within " +
                      std::to_string(static_cast<int>(kOpenLimit)) + " s; the open scene is \"" +
                      engine.sceneName() + "\"");
    engine.frame();
  }
  engine.frame();
  return !engine.quitRequested();
}

RaceRun::RaceRun(platform::Engine& engine, double timeLimit) : engine_(engine), limit_(timeLimit) {
  result_.limit = timeLimit;
}

RaceRun::~RaceRun() = default;

SceneObject& RaceRun::require(const char* name) const {
  SceneObject* object = lookUpObject(engine_, name);
  if (!object)
    throw RaceError("the scene \"" + engine_.sceneName() + "\" has no object \"" + name + "\"");
  return *object;
}

void RaceRun::begin() {
  endPanel_ = &require(kEndPanel);
  winPanel_ = &require(kWinPanel);
  SceneObject& label = require(kPlaceLabel);
  placeLabel_ = label.getComponent<platform::Text>();
  if (!placeLabel_) throw RaceError("\"" + label.path() + "\" has no text label");
  SceneObject& bar = require(kProgressBar);
  progressBar_ = bar.getComponent<platform::Image>();
  if (!progressBar_) throw RaceError("\"" + bar.path() + "\" has no image");
  manager_ = engine_.findObjectOfType<game::GameManager>();
  if (!manager_) throw RaceError("the scene \"" + engine_.sceneName() + "\" has no GameManager");

  result_.stage = game::levelNoForCourse(engine_.prefs());
  // At stage 101 no frame follows, so this is the only reading the result gets.
  readStandings();
  if (result_.stage == kAllStagesDone) {
    // The race start hid the play control and showed the all-stages-done panel.
    result_.outcome = RaceResult::Outcome::AllStagesDone;
    return;
  }
  std::string refused = pressButton(engine_, kPlayButton);
  if (!refused.empty()) throw RaceError("cannot start the race: " + refused);
  // Made after the press: it starts, and counts, from the first physics step of the race on.
  clock_ = &engine_.createObject("RaceClock").addComponent<RaceClock>();
  // Taken after the press, so the frames spent opening the scene do not use up the race's limit.
  startUnscaled_ = engine_.time().unscaledTime();
}

bool RaceRun::advance() {
  if (over()) return false;
  engine_.frame();
  if (clock_) {
    result_.steps = clock_->steps();
    // Race time is counted in steps, not frames: 1728 steps of 0.02 s would make 34.56 s.
    result_.seconds = static_cast<double>(result_.steps) * engine_.time().fixedDeltaTime();
  }
  // Runs before the end is tested, so the frame that ends the race is observed too.
  watch_.observe(engine_);
  readStandings();
  // Tested first, so a race whose end panel shows in the same frame as a quit or the time limit
  // still counts as won or lost.
  if (endPanel_ && endPanel_->activeInHierarchy()) {
    result_.outcome = winPanel_ && winPanel_->activeInHierarchy() ? RaceResult::Outcome::Win
                                                                  : RaceResult::Outcome::Loss;
  } else if (engine_.quitRequested()) {
    result_.outcome = RaceResult::Outcome::Quit;
  } else if (result_.seconds + 1e-6 >= limit_ ||
             engine_.time().unscaledTime() - startUnscaled_ >= limit_ + 1e-9) {
    // The outcome stays Unfinished, so this flag alone ends the run. The unscaled clock in the
    // second test stops a race whose physics steps no longer advance.
    timedOut_ = true;
  }
  return !over();
}

void RaceRun::readStandings() {
  if (placeLabel_) result_.place = placeLabel_->text;
  if (progressBar_)
    // A hair over, so that a fill of 0.41 (0.4099999 as a float) reads 41%.
    result_.progressPercent = static_cast<int>(std::floor(progressBar_->fillAmount * 100 + 1e-3));
  if (manager_) result_.placeNumber = manager_->Playerindex;
}

std::string RaceRun::standings() const {
  return "place " + result_.place + "  progress " + std::to_string(result_.progressPercent) + "%";
}

RaceResult RaceRun::result() const {
  // The watch's findings go into a copy, so this can be called at any point of the race.
  RaceResult r = result_;
  r.falls = watch_.falls();
  r.stuck = watch_.stuck();
  r.highestRise = watch_.highestRise();
  r.highestRiser = watch_.highestRiser();
  // A win names the player without asking who crossed first; a loss names the first finisher, and
  // otherwise the winner stays empty.
  if (r.outcome == RaceResult::Outcome::Win)
    r.winner = watch_.playerPath();
  else if (r.finished())
    r.winner = watch_.firstFinisher();
  return r;
}

}  // namespace app
