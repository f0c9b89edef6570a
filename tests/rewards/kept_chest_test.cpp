// An earned reward screen outlives the program: a player who quits at the win panel, or halfway
// through the boxes, is offered the keys that were left at the next start.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "apps/console.h"
#include "apps/game_session.h"
#include "race/game_manager.h"

namespace {

namespace fs = std::filesystem;
using Json = app::Answer;

// One start of the program on the data folder, run through the automation console.
class Start {
 public:
  explicit Start(const fs::path& data)
      : session_(data.string(), ROOFTOP_TEST_ASSETS, 5, platform::AdPolicy::Complete, err_) {
    game::GameManager::ResetRaceStatics();
    session_.openFirstScene();
    run("run-until playeButton active 5");
    run("run 0.05");
  }
  ~Start() { game::GameManager::ResetRaceStatics(); }

  Json run(const std::string& line) {
    Json answer = console_.execute(line);
    EXPECT_TRUE(answer["ok"].get<bool>()) << line << ": " << answer.dump();
    return answer;
  }
  bool active(const std::string& object) { return run("inspect " + object)["active"]; }
  int saved(const std::string& key) { return run("prefs get " + key)["value"].get<int>(); }
  int keysLeft() {
    return run(
        "inspect LevelCompleteShopManager")["components"]["LevelCompleteShopManager"]["KeysLeft"];
  }
  // A box that holds coins on this screen.
  int coinBox() {
    Json screen = run("inspect LevelCompleteShopManager")["components"]["LevelCompleteShopManager"];
    const int character = screen["characterNum"], trail = screen["trailNum"];
    for (int i = 0;; ++i)
      if (i != character && i != trail) return i;
  }
  void pressBox(int i) { run("press Canvas/subShopPanel/Boxes/Box" + std::to_string(i)); }

 private:
  std::ostringstream err_;
  app::GameSession session_;
  app::Console console_{session_.engine(), &session_.ads()};
};

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "kept-chest-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(KeptChest, AChestLeftAtTheWinPanelOrHalfOpenedIsOfferedAgainWithTheKeysLeft) {
  TempFolder data;
  {
    // The third key of a chest; the player quits at the win panel.
    Start start(data.path());
    start.run("prefs set Keys int 2");
    start.run("press playeButton");
    start.run("run-until EndPanel active 600");
    ASSERT_TRUE(start.active("WinLootButton"));
    EXPECT_EQ(start.saved("Keys"), 0);
    EXPECT_EQ(start.saved("LootKeys"), 3);
  }
  int coins = 0;
  {
    Start start(data.path());
    ASSERT_TRUE(start.active("subShopPanel")) << "the next start offers the boxes";
    EXPECT_EQ(start.keysLeft(), 3);
    start.pressBox(start.coinBox());
    coins = start.saved("Coins");
    EXPECT_GT(coins, 0);
    EXPECT_EQ(start.saved("LootKeys"), 2) << "the box's coins and its key are saved together";
    // Quit halfway through the boxes.
  }
  {
    Start start(data.path());
    ASSERT_TRUE(start.active("subShopPanel"));
    EXPECT_EQ(start.keysLeft(), 2);
    EXPECT_FALSE(start.active("Canvas/subShopPanel/Keys/Key2")) << "the used key stays used";
    EXPECT_EQ(start.saved("Coins"), coins);
    // Leaving the screen by its button gives up the keys left, as it always did.
    start.run("press BackButton");
    start.run("run 0.1");
    EXPECT_EQ(start.saved("LootKeys"), 0);
  }
  Start start(data.path());
  EXPECT_FALSE(start.active("subShopPanel"));
  EXPECT_TRUE(start.active("playeButton"));
}

TEST(KeptChest, KeysEditedOutsideTheirRangeOfferAtMostThreeAndNoneBelowOne) {
  TempFolder data;
  for (const auto& [edited, offered] : {std::pair{-4, 0}, std::pair{0, 0}, std::pair{99, 3}}) {
    SCOPED_TRACE(edited);
    { Start(data.path()).run("prefs set LootKeys int " + std::to_string(edited)); }
    Start start(data.path());
    EXPECT_EQ(start.active("subShopPanel"), offered > 0);
    if (offered > 0) {
      EXPECT_EQ(start.keysLeft(), offered);
    }
  }
}

}  // namespace
