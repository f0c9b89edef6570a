/*
 * Runs one race frame by frame and fills a RaceRecord from what can be seen from outside the
 * runners. runRace() sets the stage, seed and course, loads the scene, lets one frame start the
 * race and clicks the play control. After each further frame it updates the runners' records
 * through track() and the player's moves through observe(). The loop ends at the time limit, at
 * the player's finish, or, if asked, once the rivals that raced have finished too.
 */
#include "race_harness.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/animation/animator.h"
#include "platform/core/type_info.h"
#include "platform/prefs/preferences.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/ui/button.h"
#include "race/game_manager.h"
#include "rivals/enemy.h"
#include "runner/course_vocabulary.h"
#include "runner/player.h"

namespace content_test {

using platform::SceneObject;
using platform::Vec3;

// Points into this record's own list, so it is valid only while the record lives and the list is
// unchanged; null when no player was recorded.
const RunnerRecord* RaceRecord::player() const {
  for (const auto& r : runners)
    if (r.isPlayer) return &r;
  return nullptr;
}

// Runners that never raced do not hold the result back: at a stage the player runs alone, the
// player's finish is enough.
bool RaceRecord::everyoneFinished() const {
  return std::all_of(runners.begin(), runners.end(),
                     [](const RunnerRecord& r) { return !r.raced || r.finishedAt >= 0; });
}

std::string RaceRecord::describe() const {
  std::ostringstream out;
  out << "course:";
  for (int p : pattern) out << ' ' << p;
  out << "; player place " << playerPlace << '\n';
  for (const auto& r : runners) {
    char line[256];
    // A runner that did not finish shows as -1.00 s. A line longer than the buffer is cut off, not
    // overrun.
    std::snprintf(
        line, sizeof line,
        "  %-10s finished %7.2f s, longest stay %5.2f s%s%s, respawns %d, at (%.1f %.1f %.1f)\n",
        r.name.c_str(), r.finishedAt, r.longestStay, r.stayWhere.empty() ? "" : " near ",
        r.stayWhere.c_str(), r.respawns, r.last.x, r.last.y, r.last.z);
    out << line;
  }
  return out.str();
}

std::vector<std::string> segmentFiles() {
  std::vector<std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(ROOFTOP_TEST_ASSETS) + "/segments"))
    if (entry.path().extension() == ".json")
      files.push_back("segments/" + entry.path().filename().string());
  // Directory order is unspecified; sorting gives the same list on every machine.
  std::sort(files.begin(), files.end());
  return files;
}

namespace {

// Call once per frame: a respawn is recognised by the distance from the position of the previous
// call.
void track(RunnerRecord& r, double now, bool racing) {
  if (!r.root) return;
  const Vec3 p = r.root->position();
  if (platform::distance(p, r.last) > 3) ++r.respawns;
  r.last = p;
  // While a runner waits or is done, the anchor follows it, so standing at the start line adds
  // nothing to its longest stay.
  if (!racing || r.finishedAt >= 0) {
    r.stayAnchor = p;
    r.stayAnchorTime = now;
    return;
  }
  // A stay lasts until the runner is more than 1 unit from its anchor. Anchored at z 10 and still
  // at 10.8 two seconds later, it has stayed 2 s; at 11.1 the anchor moves there and the count
  // restarts.
  if (platform::distance(p, r.stayAnchor) > 1) {
    r.stayAnchor = p;
    r.stayAnchorTime = now;
  } else if (now - r.stayAnchorTime > r.longestStay) {
    r.longestStay = now - r.stayAnchorTime;
    char where[64];
    std::snprintf(where, sizeof where, "(%.1f %.1f %.1f)", p.x, p.y, p.z);
    r.stayWhere = where;
  }
}

// The flags hold only during a move, so they are gathered with "or" over the frames; the trigger
// count is already a running total, so the highest value is kept.
void observe(const game::Player& player, PlayerMoves& moves) {
  const game::AnimParams& ids = game::AnimParams::get();
  moves.wallRanLeft = moves.wallRanLeft || player.Left;
  moves.wallRanRight = moves.wallRanRight || player.Right;
  if (const platform::Animator* a = player.animator()) {
    moves.climbed = moves.climbed || a->getBool(ids.Climb);
    moves.boostJumped = moves.boostJumped || a->getFloat(ids.JumpFloat) != 0;
    moves.jumpOvers = std::max(moves.jumpOvers, a->triggerCount(ids.JumpOver));
  }
}

}  // namespace

RaceRecord runRace(platform::Engine& engine, const RaceOptions& options) {
  RaceRecord record;
  game::GameManager::ResetRaceStatics();
  // Stage and seed must be in place before the scene loads, so that nothing in the race is set up
  // with the old ones.
  engine.prefs().setInt("LevelNo", options.stage);
  engine.random().setSeed(options.seed);
  engine.setSceneList({{"Loading", "scenes/loading.json"}, {"Main", "scenes/main.json"}});
  engine.loadSceneNow(1);
  engine.log().takeNew();  // nothing before the race counts
  SceneObject* managerObject = engine.find("GameManager");
  // The list is replaced between the load and the first frame, because that frame starts the race
  // and lays the course.
  if (options.patterns) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& file : *options.patterns) list.push_back({{"template", file}});
    platform::SceneLoader::setField(engine, *managerObject, "GameManager", "Patterns", list);
  }
  engine.frame();  // the race start

  auto* manager = engine.findObjectOfType<game::GameManager>();
  record.pattern = game::GameManager::patternNum;
  // Every runner there is, hidden ones included: the chased rivals appear later.
  std::vector<game::Enemy*> rivals = engine.findObjectsOfTypeIncludingInactive<game::Enemy>();
  std::vector<platform::Ref<game::Enemy>> rivalRefs;
  // records and rivalRefs are filled in step, so index i is the same rival in both; the player is
  // appended last and is reached with back().
  for (game::Enemy* e : rivals) {
    RunnerRecord r;
    r.name = e->object().name();
    r.root = &e->object();
    r.last = e->object().position();
    record.runners.push_back(r);
    rivalRefs.emplace_back(e);
  }
  game::Player* player = engine.findObjectOfType<game::Player>();
  RunnerRecord pr;
  pr.name = "Player";
  pr.isPlayer = true;
  pr.root = &player->object();
  pr.last = player->object().position();
  record.runners.push_back(pr);

  // Start as the player does: the play control.
  SceneObject* play = engine.findPath("Canvas/GamePanel/playeButton");
  play->getComponent<platform::Button>()->click();

  // Taken after the click, so the times in the record leave out the loading and the race-start
  // frame.
  const double start = engine.time().time();
  SceneObject* endPanel = manager->EndPanel.get();
  platform::Ref<game::Player> playerRef(player);
  bool playerDone = false;
  while (engine.time().time() - start < options.timeLimit) {
    engine.frame();
    const double now = engine.time().time() - start;
    for (size_t i = 0; i < rivalRefs.size(); ++i) {
      RunnerRecord& r = record.runners[i];
      // A rival has finished when its Enemy component is gone while its object remains. This comes
      // before track(), which then stops measuring its stay in the same frame.
      if (r.finishedAt < 0 && !rivalRefs[i] && r.root) r.finishedAt = now;
      bool racing =
          rivalRefs[i] && rivalRefs[i]->enabled() && r.root && r.root->activeInHierarchy();
      r.raced = r.raced || racing;
      track(r, now, racing);
    }
    if (options.onFrame) options.onFrame(now);
    RunnerRecord& p = record.runners.back();
    p.raced = true;
    if (!playerDone) observe(*playerRef, record.moves);
    track(p, now, !playerDone);
    // The end panel showing is the sign of the player's finish; place and time are taken in that
    // very frame.
    if (!playerDone && endPanel && endPanel->activeSelf()) {
      playerDone = true;
      p.finishedAt = now;
      record.playerTime = now;
      record.playerPlace = manager->Playerindex;
      if (!options.runOnAfterPlayer) break;
      playerRef->setEnabled(false);
      // The time limit is measured in game time, so the clock must run for the rivals to move and
      // for the loop to reach its end.
      engine.time().setTimeScale(1);
    }
    if (playerDone && record.everyoneFinished()) break;
  }
  // Holds the lines since the log was emptied after loading, including those of the race-start
  // frame.
  for (const auto& line : engine.log().takeNew()) record.log += line + "\n";
  return record;
}

}  // namespace content_test
