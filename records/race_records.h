#pragma once
// The best finishing time and the best place of every stage: timed from the play button to
// the finish line in physics steps, kept in the store's table of records (never among the
// saved keys), shown on the end panel and in the records list of the start line.
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "race/stage_end_listener.h"

namespace platform {
class Text;
}

namespace game {

class RaceRecords : public StageEndListener {
  ROOFTOP_COMPONENT(RaceRecords)
 public:
  using SceneRef = platform::Ref<platform::SceneObject>;

  // The end panel: this race's time, and the best one ("best 37.04 s") or "new best!".
  platform::Ref<platform::Text> RaceTimeText;
  platform::Ref<platform::Text> BestText;
  // The records list: the panel, its rows (each with three labels: stage, best time, best
  // place) from the highest stage down, and the line shown while there is no record.
  SceneRef RecordsPanel;
  std::vector<SceneRef> Rows;
  SceneRef EmptyText;

  // Counts the race's physics steps once the race is on. The step that crosses the finish line
  // is counted: this hook runs before the physics world moves.
  void fixedUpdate() override;
  void stageEnded(int stage, int place) override;

  // Bound to the play button after the race controller's own start of the race.
  void RaceStarted();
  // Fills the records list and shows it.
  void ShowRecords();

  // Seconds of game time since the race started, to the physics step.
  double raceTime() const;
  bool newBest() const { return newBest_; }

  // "37.04 s": seconds with two decimals (a step is 0.02 s).
  static std::string seconds(double time);

 private:
  bool racing_ = false;
  bool newBest_ = false;
  long steps_ = 0;
};

}  // namespace game
