#pragma once
// The race scene "Main" as shipped, opened headless, with handles on the reward screen and the
// shop it holds.
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/scene_files/template.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "race/game_manager.h"
#include "rewards/level_complete_shop_manager.h"
#include "rewards/shop_manager.h"
#include "runner/player.h"
#include "support/engine_fixture.h"

class RewardScene : public EngineFixture {
 protected:
  using SceneObject = platform::SceneObject;

  // Opens "Main" at `stage` on the save as the test left it and runs its first frame.
  void open(int stage = 3) {
    game::GameManager::ResetRaceStatics();
    prefs().setInt("LevelNo", stage);
    engine().setSceneList({{"Loading", "scenes/loading.json"}, {"Main", "scenes/main.json"}});
    engine().loadSceneNow(1);
    frames(1);
  }
  void TearDown() override { game::GameManager::ResetRaceStatics(); }

  game::LevelCompleteShopManager& screen() {
    return *engine().findObjectOfType<game::LevelCompleteShopManager>();
  }
  game::ShopManager& shop() { return *engine().findObjectOfType<game::ShopManager>(); }
  game::Player& runner() { return *engine().findObjectOfType<game::Player>(); }
  SceneObject& find(const std::string& path) {
    SceneObject* o = engine().findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  void seconds(double s) { engine().runSeconds(s); }

  // --- The reward screen ----------------------------------------------------------------------
  SceneObject& box(int i) { return *screen().Buttons[static_cast<size_t>(i)]; }
  platform::Button& boxButton(int i) { return *box(i).getComponent<platform::Button>(); }
  SceneObject& coinDisplay(int i) { return *box(i).child(1); }
  int coinLabel(int i) {
    return std::stoi(coinDisplay(i).child(0)->getComponent<platform::Text>()->text);
  }
  bool bodyUnlocked(int i) {
    return box(i).child(0)->getComponent<platform::Animator>()->getBool("unlock");
  }
  // A press as the pointer makes it: false when the box does not take it.
  bool pressBox(int i) { return boxButton(i).click(); }
  // The box that holds this screen's prize, or -1 when it has none.
  int prizeBox() {
    auto& s = screen();
    return s.skin ? s.characterNum : s.trail ? s.trailNum : -1;
  }
  std::vector<int> coinBoxes() {
    std::vector<int> out;
    for (int i = 0; i < 9; ++i)
      if (i != prizeBox()) out.push_back(i);
    return out;
  }
  bool shown(const platform::Ref<SceneObject>& o) { return o && o->activeSelf(); }
  std::string coinTotalLabel() { return screen().Coinstext->text; }
  std::vector<std::string> logLines(const std::string& containing) {
    std::vector<std::string> out;
    for (const auto& l : engine().log().lines())
      if (l.find(containing) != std::string::npos) out.push_back(l);
    return out;
  }
  // The screen opened by the loot button, after its first frame.
  void openScreen() {
    screen().GetMyLoot();
    frames(1);
  }
};
