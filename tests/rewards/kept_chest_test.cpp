// An earned reward screen outlives the program: a player who quits at the win panel, or halfway
// through the boxes, is offered the keys that were left at the next start. And the kill drill of
// the game's actions: a program killed before any change to the disk during a win, a prize or a
// box keeps the whole action or none of it, and the next start plays on the store as it was.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "apps/console.h"
#include "apps/game_session.h"
#include "race/game_manager.h"
#include "support/faulty_disk.h"

namespace {

namespace fs = std::filesystem;
using Json = app::Answer;

// One start of the program on the data folder, run through the automation console. `strict`:
// a command that fails throws (in a child process of the kill drill, where no test failure
// would be seen).
class Start {
 public:
  explicit Start(const fs::path& data, bool strict = false)
      : strict_(strict),
        session_(data.string(), ROOFTOP_TEST_ASSETS, 5, platform::AdPolicy::Complete, err_) {
    game::GameManager::ResetRaceStatics();
    session_.openFirstScene();
    run("run-until playeButton active 5");
    run("run 0.05");
  }
  ~Start() { game::GameManager::ResetRaceStatics(); }

  Json run(const std::string& line) {
    Json answer = console_.execute(line);
    if (strict_ && !answer["ok"].get<bool>()) throw std::runtime_error(line + ": " + answer.dump());
    EXPECT_TRUE(answer["ok"].get<bool>()) << line << ": " << answer.dump();
    return answer;
  }
  // A saved value, -1 when absent.
  double value(const std::string& key) {
    Json answer = run("prefs get " + key);
    return answer.contains("absent") ? -1 : answer["value"].get<double>();
  }
  std::string told() const { return err_.str(); }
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
  int prizeBox() {
    return run("inspect LevelCompleteShopManager")["components"]["LevelCompleteShopManager"]
                                                  ["characterNum"];
  }

 private:
  bool strict_;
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

// The kill drill over one game action: the store set up by `prepare`, then a start killed before
// its first, second, third... change to the disk while it plays `play`, until a start plays it
// through. After each kill, a start names the saved values with `whole` (the state before or
// after an action, never between; empty for anything else) and plays on with a quiet store. The
// drill prints how many points it tried and what the store held after each.
void killDrill(const std::string& prepare, const std::function<void(Start&)>& play,
               const std::function<std::string(Start&)>& whole) {
  int points = 0;
  std::map<std::string, int> kept;
  for (int point = 1; point < 2000; ++point) {
    SCOPED_TRACE("killed before change " + std::to_string(point));
    TempFolder data;
    {
      Start setUp(data.path());
      std::istringstream lines(prepare);
      for (std::string line; std::getline(lines, line);) setUp.run(line);
    }
    const faulty_disk::Ended ended = faulty_disk::runKilledAt(point, [&](int) {
      Start start(data.path(), true);
      play(start);
    });
    ASSERT_NE(ended, faulty_disk::Ended::Failed);
    Start next(data.path());
    EXPECT_EQ(next.told(), "") << "the store opens as it was left, quietly";
    const std::string state = whole(next);
    EXPECT_NE(state, "");
    next.run("run 0.5");
    if (ended == faulty_disk::Ended::Finished) {
      points = point - 1;
      break;
    }
    ++kept[state.empty() ? "a part" : state];
  }
  EXPECT_GT(points, 3);
  std::cout << "kill points tried: " << points << "; kept:";
  for (const auto& [state, count] : kept) std::cout << " " << state << " " << count << ",";
  std::cout << '\n';
}

TEST(GameKillDrill, AWinKeepsItsStageKeysAndChestTogether) {
  // The third key of a chest at stage 1, where no rival races.
  killDrill(
      "prefs set LevelNo int 1\nprefs set Keys int 2",
      [](Start& start) {
        start.run("press playeButton");
        start.run("run-until EndPanel active 600");
      },
      [](Start& next) {
        const double stage = next.value("LevelNo"), keys = next.value("Keys"),
                     chest = next.value("LootKeys");
        const bool before = stage == 1 && keys == 2 && chest == -1;
        const bool after = stage == 2 && keys == 0 && chest == 3;
        EXPECT_TRUE(before || after) << stage << " " << keys << " " << chest;
        return before ? "none" : after ? "the whole win" : "";
      });
}

TEST(GameKillDrill, APrizeAndACoinBoxEachKeepWhatTheyGiveWithTheKeyTheyTake) {
  killDrill(
      "prefs set LevelNo int 1\nprefs set LootKeys int 3",
      [](Start& start) {
        start.pressBox(start.prizeBox());
        start.run("run 0.6");
        start.pressBox(start.coinBox());
        start.run("run 1.5");
      },
      [](Start& next) {
        const double prizes = next.value("BestR"), unlocked = next.value("UnlockedCH"),
                     chest = next.value("LootKeys"), coins = next.value("Coins");
        const bool none = prizes == -1 && unlocked == -1 && chest == 3 && coins == -1;
        const bool prize = prizes == 1 && unlocked == 1 && chest == 2 && coins == -1;
        const bool both = prizes == 1 && unlocked == 1 && chest == 1 && coins > 0;
        EXPECT_TRUE(none || prize || both)
            << prizes << " " << unlocked << " " << chest << " " << coins;
        return none ? "none" : prize ? "the whole prize" : both ? "the whole prize and box" : "";
      });
}

}  // namespace
