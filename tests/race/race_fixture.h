#pragma once
// A small race scene built in code around one GameManager, on the headless engine with
// in-memory preferences, the local ad service and recorded analytics.
//
// Runners are stand-ins: the real runner classes with their own hooks switched off, so they
// stand exactly where a test puts them and the standings see those distances. Their layout is
// the game's: child 0 the model holder (its child 0 the leader marker, child 1 the animated
// model), and for rivals child 2 the label holder (child 0 the rank label, child 1 the name).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/effects/particle_system.h"
#include "platform/prefs/preferences.h"
#include "platform/runtime/headless_run.h"
#include "platform/scene_files/template.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "race/game_manager.h"
#include "rivals/enemy.h"
#include "runner/camera_follow.h"
#include "runner/player.h"
#include "support/temp_path.h"

namespace race_test {

class StandInRival : public game::Enemy {
  ROOFTOP_COMPONENT(StandInRival)
 public:
  void start() override {}
  void fixedUpdate() override {}
  void onContactEnded(platform::SceneObject&) override {}
  void onTriggerEntered(platform::SceneObject&) override {}
};
inline const platform::TypeInfo& StandInRival::staticType() {
  static const platform::TypeInfo info = platform::TypeInfo::build<StandInRival>("StandInRival");
  return info;
}
inline void StandInRival::describe(platform::Describe<StandInRival>&) {}

class StandInPlayer : public game::Player {
  ROOFTOP_COMPONENT(StandInPlayer)
 public:
  void start() override {}
  void fixedUpdate() override {}
  void lateUpdate() override {}
  void onContactEnded(platform::SceneObject&) override {}
  void onTriggerEntered(platform::SceneObject&) override {}
};
inline const platform::TypeInfo& StandInPlayer::staticType() {
  static const platform::TypeInfo info = platform::TypeInfo::build<StandInPlayer>("StandInPlayer");
  return info;
}
inline void StandInPlayer::describe(platform::Describe<StandInPlayer>&) {}

// A course segment template: root named `name` at its own origin, its end anchor "END"
// `length` ahead along z (or no anchor at all).
inline std::string segmentJson(const std::string& name, float length, bool withEnd = true) {
  std::string json = R"({"name": ")" + name + R"(", "children": [{"name": "Roof"})";
  if (withEnd) json += R"(, {"name": "END", "position": [0, 0, )" + std::to_string(length) + "]}";
  return json + "]}";
}

struct Runner {
  platform::SceneObject* root = nullptr;
  platform::Component* component = nullptr;
  platform::SceneObject* leader = nullptr;
  platform::Animator* animator = nullptr;
  platform::Text* rank = nullptr;  // rivals only
  platform::Text* name = nullptr;  // rivals only
};

struct SceneOptions {
  int rivals = 2;     // under "Enemies", shown
  int chased = 0;     // under "ChasedEnemies", hidden until placed
  int blocks = -1;    // children of "Blocks"; -1: one per chased rival
  int templates = 3;  // seg0.json ... registered and in Patterns, END at 10, 20, 30 ... ahead
  std::vector<int> templatesWithoutEnd;  // indices whose template lacks "END"
  platform::Vec3 finish{0, 0, 100};      // where the scene puts the finish line
  platform::Vec3 patternAt;              // where PatternPosition stands

  SceneOptions& withRivals(int n) {
    rivals = n;
    return *this;
  }
  SceneOptions& withChased(int n) {
    chased = n;
    return *this;
  }
  SceneOptions& withBlocks(int n) {
    blocks = n;
    return *this;
  }
  SceneOptions& withTemplates(int n) {
    templates = n;
    return *this;
  }
  SceneOptions& withoutEnd(std::vector<int> indices) {
    templatesWithoutEnd = std::move(indices);
    return *this;
  }
  SceneOptions& withPatternAt(platform::Vec3 p) {
    patternAt = p;
    return *this;
  }
};

// A throw-away assets folder whose race scene file is empty: a requested reload really
// happens, and the test then builds the new race scene in code.
class ScratchAssets {
 public:
  ScratchAssets() {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("rooftop-race-test-" + processTag() + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir_ / "scenes");
    for (const char* scene : {"loading.json", "main.json"})
      std::ofstream(dir_ / "scenes" / scene) << R"({"objects": []})";
  }
  ~ScratchAssets() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string path() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
};

class RaceFixture : public ::testing::Test {
 protected:
  RaceFixture() {
    run_.engine->setSceneList({{"Loading", "scenes/loading.json"}, {"Main", "scenes/main.json"}});
  }
  void SetUp() override { game::GameManager::ResetRaceStatics(); }
  void TearDown() override { game::GameManager::ResetRaceStatics(); }

  platform::Engine& engine() { return *run_.engine; }
  platform::Preferences& prefs() { return *run_.prefs; }
  platform::LocalAdService& ads() { return run_.services.ads; }
  platform::MemoryAnalytics& analytics() { return run_.services.analytics; }
  game::GameManager& gm() { return *gm_; }

  // Builds the race scene (as a load of the race scene would: a new GameManager, the statics
  // as they stand) and runs its first frame, in which the race start runs.
  void openRace(const SceneOptions& options = {}) {
    options_ = options;
    run_.engine->openScene("Main", [this](platform::Engine& e) { build(e); });
    run_.engine->frame();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) run_.engine->frame();
  }

  // Lines of the diagnostic log that start with `prefix`.
  std::vector<std::string> logLines(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : run_.engine->log().lines())
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  bool logged(const std::string& line) {
    const auto& lines = run_.engine->log().lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // The names of the course segments in chain order, first under PatternPosition.
  std::vector<std::string> courseChain() const {
    std::vector<std::string> out;
    platform::SceneObject* parent = patternPosition;
    while (parent) {
      platform::SceneObject* segment = nullptr;
      for (const auto& c : parent->children())
        if (!c->removalPending() && c->name() != "END" && c->name() != "Roof") segment = c.get();
      if (!segment) break;
      out.push_back(segment->name());
      parent = segment->findChild("END");
    }
    return out;
  }
  static const platform::Text& text(platform::Ref<platform::Text> label) { return *label; }

  platform::SceneObject* patternPosition = nullptr;
  platform::SceneObject* finishLine = nullptr;
  platform::SceneObject* finishBuildings = nullptr;
  platform::SceneObject* enemiesGroup = nullptr;
  platform::SceneObject* chasedGroup = nullptr;
  platform::SceneObject* blocksGroup = nullptr;
  platform::SceneObject* rig = nullptr;
  platform::SceneObject* chest = nullptr;
  platform::Button* restartButton = nullptr;
  Runner player;
  std::vector<Runner> rivals;
  std::vector<Runner> chased;
  std::vector<platform::SceneObject*> keyIcons;

 private:
  Runner makeRunner(platform::Engine& e, const std::string& name, platform::SceneObject* parent,
                    bool isPlayer) {
    Runner r;
    r.root = &e.createObject(name, parent);
    auto& holder = e.createObject("ModelHolder", r.root);
    r.leader = &e.createObject("Leader", &holder);
    auto& model = e.createObject("Model", &holder);
    r.animator = &model.addComponent<platform::Animator>();
    if (!isPlayer) {
      e.createObject("Body", r.root);  // child 1: not used by the race controller
      auto& labels = e.createObject("Labels", r.root);
      r.rank = &e.createObject("Rank", &labels).addComponent<platform::Text>();
      r.name = &e.createObject("Name", &labels).addComponent<platform::Text>();
      r.component = &r.root->addComponent<StandInRival>();
    } else {
      r.component = &r.root->addComponent<StandInPlayer>();
    }
    return r;
  }

  platform::Text* label(platform::Engine& e, platform::SceneObject& parent, const char* name) {
    return &e.createObject(name, &parent).addComponent<platform::Text>();
  }

  void build(platform::Engine& e) {
    rivals.clear();
    chased.clear();
    keyIcons.clear();
    auto& gmObject = e.createObject("GameManager");
    gm_ = &gmObject.addComponent<game::GameManager>();
    game::GameManager& g = *gm_;

    auto& canvas = e.createObject("Canvas");
    g.canvas = &canvas;
    auto& gamePanel = e.createObject("GamePanel", &canvas);
    g.GamePanel = &gamePanel;
    g.PlayerPositiontext = label(e, gamePanel, "PlayerPositiontext");
    g.StageText = label(e, gamePanel, "StageText");
    g.coinstext = label(e, gamePanel, "coinstext");
    auto& bar = e.createObject("ProgressImage", &gamePanel);
    g.ProgressImage = &bar.addComponent<platform::Image>();
    g.playeButton = &e.createObject("playeButton", &gamePanel);
    g.CompleteGame = &e.createObject("CompleteGame", &canvas);
    g.CompleteGame->setActive(false);

    auto& endPanel = e.createObject("EndPanel", &canvas);
    endPanel.setActive(false);
    g.EndPanel = &endPanel;
    g.CompletepanelStageText = label(e, endPanel, "CompletepanelStageText");
    g.FinatPositionText = label(e, endPanel, "FinatPositionText");
    g.FinalThText = label(e, endPanel, "FinalThText");
    g.FinalPlaceText = label(e, endPanel, "FinalPlaceText");
    g.FinalThText->object().setPosition({200, 50, 0});
    g.FinalPlaceText->object().setPosition({300, 50, 0});
    auto& winPanel = e.createObject("WinPanel", &endPanel);
    winPanel.setActive(false);
    g.WinPanel = &winPanel;
    for (int i = 0; i < 3; ++i) {
      auto& icon = e.createObject("Key" + std::to_string(i + 1), &winPanel);
      icon.addComponent<platform::Animator>();
      for (int c = 0; c < 3; ++c) e.createObject("Part" + std::to_string(c), &icon);
      icon.child(2)->setActive(false);
      g.Keys.emplace_back(&icon);
      keyIcons.push_back(&icon);
    }
    chest = &e.createObject("WinChestBox", &winPanel);
    chest->addComponent<platform::Animator>();
    e.createObject("Full", chest).setActive(false);
    g.WinChestBox = chest;
    g.WinInstantLootButton = &e.createObject("WinInstantLootButton", &winPanel);
    g.WinLootButton = &e.createObject("WinLootButton", &winPanel);
    g.WinLootButton->setActive(false);
    g.WinContinueButton = &e.createObject("WinContinueButton", &winPanel);
    auto& losePanel = e.createObject("LosePanel", &endPanel);
    losePanel.setActive(false);
    g.LosePanel = &losePanel;
    restartButton = &e.createObject("RestartButton", &losePanel).addComponent<platform::Button>();
    restartButton->onClick.push_back({platform::Ref<platform::Component>(gm_), "Restart", {}});

    auto& particle = e.createObject("completeparticle");
    g.completeparticle = &particle.addComponent<platform::ParticleSystem>();

    patternPosition = &e.createObject("PatternPosition");
    patternPosition->setPosition(options_.patternAt);
    g.PatternPosition = patternPosition;
    finishLine = &e.createObject("FinishLine");
    finishLine->setPosition(options_.finish);
    g.FinishLine = finishLine;
    finishBuildings = &e.createObject("FinishLineBuildings");
    finishBuildings->setPosition({5, 5, 5});
    g.FinishLineBuildings = finishBuildings;
    for (int i = 0; i < options_.templates; ++i) {
      bool withEnd =
          std::find(options_.templatesWithoutEnd.begin(), options_.templatesWithoutEnd.end(), i) ==
          options_.templatesWithoutEnd.end();
      std::string file = "seg" + std::to_string(i) + ".json";
      // Re-registered each time: a test may ask for different content under the same file.
      g.Patterns.push_back(&e.templates().add(
          file,
          segmentJson("Seg" + std::to_string(i), 10.0f * static_cast<float>(i + 1), withEnd)));
    }

    player = makeRunner(e, "Player", nullptr, true);
    enemiesGroup = &e.createObject("Enemies");
    g.Enemies = enemiesGroup;
    for (int i = 0; i < options_.rivals; ++i) {
      rivals.push_back(makeRunner(e, "Rival" + std::to_string(i), enemiesGroup, false));
      rivals.back().root->setPosition({2.0f * static_cast<float>(i + 1), 0, 0});
    }
    chasedGroup = &e.createObject("ChasedEnemies");
    g.ChasedEnemy = chasedGroup;
    for (int i = 0; i < options_.chased; ++i) {
      chased.push_back(makeRunner(e, "Chased" + std::to_string(i), chasedGroup, false));
      chased.back().root->setActive(false);
    }
    blocksGroup = &e.createObject("Blocks");
    int blocks = options_.blocks < 0 ? options_.chased : options_.blocks;
    for (int i = 0; i < blocks; ++i) {
      auto& block = e.createObject("Block" + std::to_string(i), blocksGroup);
      block.setPosition({10.0f * static_cast<float>(i), 3, 40});
      auto& spot = e.createObject("Spot", &block);
      spot.setLocalPosition({1, 1, 1});
    }

    rig = &e.createObject("CameraRig");
    rig->setPosition({0, 6, -8});
    rig->addComponent<game::CameraFollow>().target = player.root;
    rig->addComponent<platform::Animator>().setEnabled(false);
    e.createObject("Main Camera", rig);
  }

  ScratchAssets assets_;
  platform::HeadlessRun run_{assets_.path()};
  game::GameManager* gm_ = nullptr;
  SceneOptions options_;
};

}  // namespace race_test
