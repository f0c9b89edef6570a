#include "race/game_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/effects/particle_system.h"
#include "platform/prefs/preferences.h"
#include "platform/scene_files/template.h"
#include "platform/services/ad_service.h"
#include "platform/services/analytics.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progress/saved_progress.h"
#include "race/place_suffix.h"
#include "race/rewarded_video_line.h"
#include "race/stage_end_listener.h"
#include "rivals/enemy.h"
#include "runner/camera_follow.h"
#include "runner/player.h"

using platform::SceneObject;
using platform::Vec3;

namespace game {

ROOFTOP_DEFINE_COMPONENT(GameManager)

GameManager::SceneRef GameManager::LastPattern;
bool GameManager::LostLevel = false;
std::vector<int> GameManager::patternNum;

namespace {

constexpr int kRaceSceneIndex = 1;
constexpr int kLastStage = 100;
constexpr int kAllStagesDone = 101;
constexpr int kFirstDrawnPattern = 2;  // 0 and 1 are the fixed courses of stages 1 and 2
const char* const kEndAnchor = "END";

// The final place text has its own suffix, without the space.
const char* finalSuffix(int place) {
  return placeSuffix(place) + 1;
}

// Writes `number` followed by `suffix` into the label without a temporary string, so a
// standings pass makes no heap allocation once the label has held a place.
void writePlace(platform::Text& label, int number, const char* suffix) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
  (void)ec;
  label.text.assign(buf, end);
  label.text.append(suffix);
}

void setActive(const platform::Ref<SceneObject>& object, bool active) {
  if (object) object->setActive(active);
}

void setText(const platform::Ref<platform::Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

// Ground-plane distance: height is ignored.
float groundDistance(const Vec3& a, const Vec3& b) {
  float dx = a.x - b.x;
  float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// The marker shown on the runner in first place: child 0 of the model holder (child 0).
SceneObject* leaderMarker(SceneObject& runner) {
  SceneObject* holder = runner.child(0);
  return holder ? holder->child(0) : nullptr;
}

// A rival's label holder is child 2 of its root: child 0 the rank, child 1 the name.
platform::Text* rivalLabel(SceneObject& runner, int which) {
  SceneObject* holder = runner.child(2);
  SceneObject* label = holder ? holder->child(which) : nullptr;
  return label ? label->getComponent<platform::Text>() : nullptr;
}

// Switches a runner's component on or off; on also sets its running animation.
void switchRunner(platform::Component& runner, bool active) {
  runner.setEnabled(active);
  if (!active) return;
  SceneObject* holder = runner.object().child(0);
  SceneObject* model = holder ? holder->child(1) : nullptr;
  auto* animator = model ? model->getComponent<platform::Animator>() : nullptr;
  if (animator) animator->setFloat("Move", 2);
}

}  // namespace

// Fields the scene sets and the console shows; methods that delayed calls and buttons reach by
// name. SkipMethod is reached only through the ad service's callback.
void GameManager::describe(platform::Describe<GameManager>& d) {
  d.field("TotalPlayer", &GameManager::TotalPlayer);
  d.field("FinishLine", &GameManager::FinishLine);
  d.field("FinishLineBuildings", &GameManager::FinishLineBuildings);
  d.field("canvas", &GameManager::canvas);
  d.field("GamePanel", &GameManager::GamePanel);
  d.field("EndPanel", &GameManager::EndPanel);
  d.field("WinPanel", &GameManager::WinPanel);
  d.field("LosePanel", &GameManager::LosePanel);
  d.field("PatternPosition", &GameManager::PatternPosition);
  d.field("Enemies", &GameManager::Enemies);
  d.field("ChasedEnemy", &GameManager::ChasedEnemy);
  d.field("WinInstantLootButton", &GameManager::WinInstantLootButton);
  d.field("WinLootButton", &GameManager::WinLootButton);
  d.field("WinChestBox", &GameManager::WinChestBox);
  d.field("WinContinueButton", &GameManager::WinContinueButton);
  d.field("RatePanel", &GameManager::RatePanel);
  d.field("playeButton", &GameManager::playeButton);
  d.field("CompleteGame", &GameManager::CompleteGame);
  d.field("distance", &GameManager::distance);
  d.field("tempdistance", &GameManager::tempdistance);
  d.field("PlayerPositiontext", &GameManager::PlayerPositiontext);
  d.field("FinatPositionText", &GameManager::FinatPositionText);
  d.field("FinalThText", &GameManager::FinalThText);
  d.field("FinalPlaceText", &GameManager::FinalPlaceText);
  d.field("StageText", &GameManager::StageText);
  d.field("CompletepanelStageText", &GameManager::CompletepanelStageText);
  d.field("ProgressImage", &GameManager::ProgressImage);
  d.field("completeparticle", &GameManager::completeparticle);
  d.field("Patterns", &GameManager::Patterns);
  d.field("Keys", &GameManager::Keys);
  d.field("coinstext", &GameManager::coinstext);
  d.field("Playerindex", &GameManager::Playerindex);
  d.field("names", &GameManager::names);
  d.field("enemies", &GameManager::enemies);
  d.field("player", &GameManager::player);
  d.field("TotalDistance", &GameManager::TotalDistance);
  d.field("pattern", &GameManager::pattern);
  d.field("pattern1", &GameManager::pattern1);
  d.field("PositionsLost", &GameManager::PositionsLost);
  d.field("LastPattern", &GameManager::LastPattern);
  d.field("LostLevel", &GameManager::LostLevel);
  d.field("patternNum", &GameManager::patternNum);

  d.method("SetPattrens", &GameManager::SetPattrens);
  d.method("SetNames", &GameManager::SetNames);
  d.method("SetEnemiesPositions", &GameManager::SetEnemiesPositions);
  d.method("OffScripts", &GameManager::OffScripts);
  d.method("SetCurrentPostion", &GameManager::SetCurrentPostion);
  d.method("ProgressBar", &GameManager::ProgressBar);
  d.method("CompleteStage", &GameManager::CompleteStage);
  d.method("Restart", &GameManager::Restart);
  d.method("Skip", &GameManager::Skip);
}

void GameManager::ResetRaceStatics() {
  PositionsLost = 0;
  LastPattern.reset();
  LostLevel = false;
  patternNum.clear();
}

// This file is UTF-8: "OISÍN" and "SEÁN" reach the labels with their accents as written.
std::vector<std::string> GameManager::defaultNames() {
  return {"DANIEL", "JAMES",   "EMILY",    "JACK",    "CONOR",     "AMELIA",  "ADAM",   "LIAM",
          "NOAH",   "EMMA",    "MIA",      "ANNA",    "OLIVIA",    "CILLIAN", "HANNAH", "OLIVER",
          "SOPHIE", "AOIFE",   "HARRY",    "CHARLIE", "GRACE",     "AVA",     "FINN",   "LILY",
          "FIONN",  "PATRICK", "CHLOE",    "DAVID",   "LUKE",      "MICHAEL", "CIAN",   "SARAH",
          "DYLAN",  "ELLA",    "LUCY",     "ALEX",    "ALEXANDER", "MATTHEW", "JULIA",  "RYAN",
          "BEN",    "SAOIRSE", "ETHAN",    "OISÍN",   "SEÁN",      "SAMUEL",  "JOSEPH", "CIARA",
          "JOHN",   "OSCAR",   "LAUREN",   "NATHAN",  "SOFIA",     "CARA",    "TADHG",  "DARRAGH",
          "LEO",    "ROBYN",   "BENJAMIN", "LEON",    "AARON",     "LENA",    "ZOE",    "FILIP",
          "MAX",    "MAYA"};
}

// --- Race start -------------------------------------------------------------------------------

void GameManager::start() {
  auto& engine = this->engine();
  auto& prefs = engine.prefs();

  // 1-2. Services: nothing they do is waited for or checked.
  engine.ads().initialize();
  engine.analytics().setUserProperty("Levels", std::to_string(levelNo(prefs)));

  // 3. Every stage done: the course below is still built.
  if (levelNo(prefs) == kAllStagesDone) {
    setActive(playeButton, false);
    setActive(CompleteGame, true);
  }

  // 4-6.
  setText(coinstext, std::to_string(coins(prefs)));
  engine.time().setTimeScale(1);
  PositionsLost = 0;

  // 7. Absent reads as stage 1 here, and only here.
  int s = levelNoForCourse(prefs);
  setText(StageText, s < 10 ? "0" + std::to_string(s) : std::to_string(s));

  // 8. The course.
  if (s == 1) {
    setLevelNo(prefs, 1);
    buildFixedCourse(0);
    setActive(Enemies, false);
    setActive(ChasedEnemy, false);
  } else if (s == 2) {
    setActive(Enemies, false);
    setActive(ChasedEnemy, false);
    buildFixedCourse(1);
  } else {
    SetPattrens();
  }

  // 9-11. Rivals hidden in step 8 are neither named nor collected.
  SetNames();
  invoke(&GameManager::SetEnemiesPositions, 0.1f);
  engine.findObjectsOfType(enemyScratch_);
  enemies.assign(enemyScratch_.begin(), enemyScratch_.end());
  player = engine.findObjectOfType<Player>();

  // 12-13. The standings run from now on while no runner is driven.
  invokeRepeating(&GameManager::SetCurrentPostion, 0, 1);
  OffScripts(false);

  // 14-15.
  TotalDistance = (player && FinishLine)
                      ? groundDistance(player->object().position(), FinishLine->position())
                      : 0;
  invokeRepeating(&GameManager::ProgressBar, 0, 0.5f);
}

void GameManager::update() {
  if (engine().input().getKey(platform::Key::Escape)) engine().quit();
}

// --- Course assembly --------------------------------------------------------------------------

void GameManager::contentError(const std::string& what) {
  engine().log().write("Content error: GameManager on \"" + object().path() + "\": " + what);
}

SceneObject* GameManager::anchorAfter(SceneObject* segment) const {
  if (segment) return segment->findChild(kEndAnchor);
  return PatternPosition.get();
}

SceneObject* GameManager::makeSegment(int index, SceneObject* parent) {
  if (index < 0 || index >= static_cast<int>(Patterns.size()) ||
      !Patterns[static_cast<size_t>(index)]) {
    contentError("Patterns has no template at index " + std::to_string(index) +
                 "; the segment is left out");
    return nullptr;
  }
  const platform::Template& templ = *Patterns[static_cast<size_t>(index)];
  SceneObject& segment = engine().instantiate(templ, parent);
  if (!segment.findChild(kEndAnchor)) {
    // Without its end anchor nothing can be chained after it: leave it out, so the course
    // stays whole and the finish goes to the last good anchor.
    contentError("course segment template \"" + templ.file() + "\" has no direct child \"END\"; " +
                 "the segment is left out");
    engine().destroy(segment);
    return nullptr;
  }
  return &segment;
}

void GameManager::placeFinishAt(SceneObject* segment) {
  SceneObject* anchor = segment ? segment->findChild(kEndAnchor) : nullptr;
  if (!anchor) {
    contentError("no course segment was built; the finish line stays where the scene put it");
    return;
  }
  if (!FinishLine) return;
  FinishLine->setPosition(anchor->position());
  if (FinishLineBuildings) FinishLineBuildings->setPosition(FinishLine->position());
}

void GameManager::buildFixedCourse(int index) {
  placeFinishAt(makeSegment(index, PatternPosition.get()));
}

int GameManager::drawPatternIndex() const {
  return engine().random().range(kFirstDrawnPattern, static_cast<int>(Patterns.size()) - 1);
}

bool GameManager::enoughTemplatesForDraw() {
  if (static_cast<int>(Patterns.size()) > kFirstDrawnPattern) return true;
  contentError("Patterns holds " + std::to_string(Patterns.size()) +
               " templates; a drawn course needs at least 3, so no segment is built and the " +
               "finish line stays where the scene put it");
  return false;
}

void GameManager::SetPattrens() {
  auto& engine = this->engine();
  auto& prefs = engine.prefs();

  // Replay of the lost course: the same templates in the same order. An empty list (no lost
  // course to repeat) falls through to a fresh draw rather than a course of nothing.
  if (LostLevel && !patternNum.empty()) {
    SceneObject* last = nullptr;
    for (size_t i = 0; i < patternNum.size(); ++i) {
      SceneObject* made = makeSegment(patternNum[i], anchorAfter(last));
      if (!made) continue;
      last = made;
      if (!pattern1) pattern1 = made;
    }
    pattern = last;
    placeFinishAt(last);
    return;
  }

  // A fresh course. The index goes into patternNum before the template is made, so a replay
  // repeats exactly what was drawn.
  patternNum.clear();
  if (!enoughTemplatesForDraw()) return;
  SceneObject* last = nullptr;
  auto addSegment = [&] {
    int index = drawPatternIndex();
    patternNum.push_back(index);
    if (SceneObject* made = makeSegment(index, anchorAfter(last))) {
      last = made;
      engine.log().write(Patterns[static_cast<size_t>(index)]->name());
    }
  };
  addSegment();
  int level = levelNo(prefs);
  if (level <= 10) addSegment();
  if (level >= 10) addSegment();
  LastPattern = last;
  placeFinishAt(last);
}

// --- Rivals, standings, progress --------------------------------------------------------------

void GameManager::SetNames() {
  engine().findObjectsOfType(enemyScratch_);
  if (names.empty()) return;
  for (Enemy* rival : enemyScratch_) {
    int index = engine().random().range(0, static_cast<int>(names.size()) - 1);
    if (platform::Text* label = rivalLabel(rival->object(), 1))
      label->text = names[static_cast<size_t>(index)];
  }
}

void GameManager::SetEnemiesPositions() {
  if (levelNo(engine().prefs()) < 3) return;
  SceneObject* chased = engine().find("ChasedEnemies");
  SceneObject* blocks = engine().find("Blocks");
  if (!chased || !blocks) {
    contentError(std::string("no active object named \"") + (chased ? "Blocks" : "ChasedEnemies") +
                 "\"; the chased rivals are not placed");
    return;
  }
  for (int i = 0; i < chased->childCount(); ++i) {
    SceneObject* block = blocks->child(i);
    SceneObject* spot = block ? block->child(0) : nullptr;
    SceneObject* rival = chased->child(i);
    if (!spot) {
      // The rival keeps its place in the scene, hidden, rather than appearing nowhere.
      contentError("\"Blocks\" has no block " + std::to_string(i) + " with a child 0 for chased " +
                   "rival \"" + rival->name() + "\"; it is not placed");
      continue;
    }
    Vec3 p = spot->position();
    p.y -= 2;
    rival->setPosition(p);
    rival->setActive(true);
  }
}

void GameManager::OffScripts(bool active) {
  for (auto& rival : enemies)
    if (rival) switchRunner(*rival, active);
  if (player) switchRunner(*player, active);
}

void GameManager::SetCurrentPostion() {
  // The three lists and the search keep their storage from pass to pass.
  distance.clear();
  tempdistance.clear();
  TotalPlayer.clear();
  engine().findObjectsOfType(enemyScratch_);
  for (Enemy* rival : enemyScratch_) TotalPlayer.emplace_back(&rival->object());
  if (player) TotalPlayer.emplace_back(&player->object());
  if (!FinishLine) return;

  Vec3 finish = FinishLine->position();
  for (const auto& runner : TotalPlayer) {
    float d = platform::distance(runner->position(), finish);
    distance.push_back(d);
    tempdistance.push_back(d);
  }
  std::sort(distance.begin(), distance.end());

  // Runners at the same distance are taken in TotalPlayer order, each once: the k-th equal
  // value in the sorted list goes to the k-th runner holding it.
  for (size_t j = 0; j < distance.size(); ++j) {
    float d = distance[j];
    size_t earlierEqual = 0;
    while (earlierEqual < j && distance[j - 1 - earlierEqual] == d) ++earlierEqual;
    size_t runner = 0;
    for (size_t seen = 0; runner < tempdistance.size(); ++runner) {
      if (tempdistance[runner] != d) continue;
      if (seen++ == earlierEqual) break;
    }
    if (runner == tempdistance.size()) continue;  // an unordered distance (not a number)
    placeRunner(*TotalPlayer[runner], PositionsLost + static_cast<int>(j) + 1);
  }
}

void GameManager::placeRunner(SceneObject& runner, int place) {
  if (runner.name() == "Player") {
    Playerindex = place;
    if (PlayerPositiontext) writePlace(*PlayerPositiontext, place, placeSuffix(place));
  } else if (platform::Text* rank = rivalLabel(runner, 0)) {
    writePlace(*rank, place, placeSuffix(place));
  }
  if (SceneObject* marker = leaderMarker(runner)) marker->setActive(place == 1);
}

void GameManager::ProgressBar() {
  if (!player || !FinishLine || !ProgressImage) return;
  float d = groundDistance(player->object().position(), FinishLine->position());
  // A player who starts on the finish line has no way to go: the bar is full there.
  float fill = TotalDistance > 0 ? (TotalDistance - d) / TotalDistance : (d > 0 ? 0.0f : 1.0f);
  ProgressImage->setFillAmount(std::clamp(fill, 0.0f, 1.0f));
}

// --- End of the stage -------------------------------------------------------------------------

SceneObject* GameManager::cameraRig() const {
  // The rig is the parent of the main camera and carries the follow behaviour; the object with
  // CameraFollow is the rig.
  auto* follow = engine().findObjectOfType<CameraFollow>();
  return follow ? &follow->object() : nullptr;
}

void GameManager::CompleteStage() {
  if (stageCompleted_) return;
  stageCompleted_ = true;
  auto& engine = this->engine();
  auto& prefs = engine.prefs();

  // 1. Final standings.
  SetCurrentPostion();

  // 2-5.
  const int stage = levelNo(prefs);
  setText(CompletepanelStageText,
          "STAGE " + std::to_string(stage) + "/" + std::to_string(kLastStage));
  setActive(GamePanel, false);
  setActive(EndPanel, true);
  cancelInvoke(&GameManager::SetCurrentPostion);
  engine.time().setTimeScale(0);

  // 6. The camera leaves the runner for its end-of-race animation.
  if (SceneObject* rig = cameraRig()) {
    if (auto* follow = rig->getComponent<CameraFollow>()) follow->setEnabled(false);
    if (player) {
      Vec3 runner = player->object().position();
      rig->setPosition({runner.x + 1.7f, runner.y - 4, rig->position().z});
    }
    if (auto* animator = rig->getComponent<platform::Animator>()) animator->setEnabled(true);
  }

  // 7.
  setText(FinatPositionText, std::to_string(Playerindex));

  if (Playerindex == 1) {
    // 8. Won. The next stage and the key are one change of the save: a stop in between keeps
    // both or neither.
    platform::Preferences::Transaction win(prefs);
    setLevelNo(prefs, savedSum(levelNo(prefs), 1));
    LostLevel = false;
    // The win's burst (and its sound) over the runner as it crosses the line.
    if (completeparticle) {
      if (player) completeparticle->object().setPosition(player->object().position());
      completeparticle->play();
    }
    setText(FinatPositionText, " " + std::to_string(Playerindex));
    setActive(WinPanel, true);
    setText(FinalThText, "ST");
    applyKeyProgression();
    tellStageEnd(stage);
    win.commit();
  } else {
    // 9. Lost: "LevelNo" stays, the course is replayed.
    LostLevel = true;
    setText(FinalThText, finalSuffix(Playerindex));
    if (Playerindex == 10) {
      // Two digits: room for the second one.
      for (auto* label : {FinalThText.get(), FinalPlaceText.get()}) {
        if (!label) continue;
        SceneObject& o = label->object();
        Vec3 p = o.position();
        p.x += 40;
        o.setPosition(p);
      }
    }
    setActive(LosePanel, true);
    tellStageEnd(stage);
  }
}

void GameManager::tellStageEnd(int stage) {
  for (StageEndListener* listener : engine().findObjectsOfType<StageEndListener>())
    listener->stageEnded(stage, Playerindex);
}

void GameManager::applyKeyProgression() {
  auto& engine = this->engine();
  auto& prefs = engine.prefs();
  auto key = [this](int i) -> SceneObject* {
    return i < static_cast<int>(Keys.size()) ? Keys[static_cast<size_t>(i)].get() : nullptr;
  };
  auto showHeld = [&](int i) {
    SceneObject* icon = key(i);
    SceneObject* held = icon ? icon->child(2) : nullptr;
    if (held) held->setActive(true);
  };
  auto unlock = [](SceneObject* o) {
    auto* animator = o ? o->getComponent<platform::Animator>() : nullptr;
    if (animator) animator->setBool("unlock", true);
  };

  switch (keys(prefs)) {
    case 0:
      setKeys(prefs, 1);
      showHeld(0);
      unlock(key(0));
      break;
    case 1:
      setKeys(prefs, 2);
      showHeld(0);
      showHeld(1);
      unlock(key(1));
      break;
    case 2:
      // The chest is full: only the loot button leads on. Its three keys are saved with the win,
      // so a player who quits at the win panel is offered the boxes at the next start.
      setKeys(prefs, 0);
      setLootKeys(prefs, 3);
      showHeld(0);
      showHeld(1);
      showHeld(2);
      unlock(key(2));
      unlock(WinChestBox.get());
      setActive(WinInstantLootButton, false);
      setActive(WinLootButton, true);
      if (WinChestBox && WinChestBox->child(0)) WinChestBox->child(0)->setActive(true);
      setActive(WinContinueButton, false);
      break;
    default:
      break;
  }
}

void GameManager::Restart() {
  engine().loadScene(kRaceSceneIndex);
  engine().ads().showInterstitial();
}

void GameManager::Skip() {
  // The ad service drops the callback if this component is gone by the time the video closes.
  engine().ads().showRewardedVideo(*this, [this](bool completed, const std::string& advertiser) {
    SkipMethod(completed, advertiser);
  });
}

void GameManager::SkipMethod(bool completed, std::string advertiser) {
  auto& engine = this->engine();
  auto& prefs = engine.prefs();
  engine.log().write(game::rewardedVideoLine(completed, advertiser));
  if (completed) {
    setLevelNo(prefs, savedSum(levelNo(prefs), 1));
    LostLevel = false;
    engine.loadScene(kRaceSceneIndex);
  } else {
    setActive(LosePanel, true);
  }
}

}  // namespace game
