// From a third win through the reward screen and the shop to the next race, through the
// automation console as a test script drives the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/console.h"
#include "apps/game_session.h"
#include "race/game_manager.h"

namespace {

using Json = app::Answer;

class RewardJourney : public ::testing::Test {
 protected:
  RewardJourney() {
    game::GameManager::ResetRaceStatics();
    session.openFirstScene();
  }
  ~RewardJourney() override { game::GameManager::ResetRaceStatics(); }

  Json run(const std::string& line) {
    Json answer = console.execute(line);
    EXPECT_TRUE(answer["ok"].get<bool>()) << line << ": " << answer.dump();
    return answer;
  }
  Json screen() {
    return run("inspect LevelCompleteShopManager")["components"]["LevelCompleteShopManager"];
  }
  Json saved(const std::string& key) { return run("prefs get " + key)["value"]; }
  void pressBox(int i) { run("press Canvas/subShopPanel/Boxes/Box" + std::to_string(i)); }
  bool active(const std::string& object) { return run("inspect " + object)["active"]; }
  std::vector<std::string> children(const std::string& object) {
    return run("inspect " + object)["children"];
  }

  app::GameSession session{ROOFTOP_TEST_ASSETS, 11, platform::AdPolicy::Complete};
  app::Console console{session.engine(), &session.ads()};
};

TEST_F(RewardJourney, AThirdWinOpensBoxesUnlocksARunnerAndTheShopDressesTheNextRace) {
  // The third win of a chest, at stage 1 where no rival races.
  run("prefs set Keys int 2");
  run("run-until playeButton active 5");
  run("run 0.05");
  run("press playeButton");
  run("run-until EndPanel active 600");
  ASSERT_TRUE(active("WinLootButton"));
  run("press WinLootButton");
  run("run 0.05");
  EXPECT_TRUE(active("subShopPanel"));
  EXPECT_EQ(saved("Keys"), 0);

  Json s = screen();
  ASSERT_TRUE(s["skin"].get<bool>()) << "the first screen offers a character";
  const int prize = s["characterNum"];
  std::vector<int> others;
  for (int i = 0; i < 9; ++i)
    if (i != prize) others.push_back(i);

  // Three coin boxes spend the keys; the video gives three more.
  for (int k = 0; k < 3; ++k) pressBox(others[static_cast<size_t>(k)]);
  run("run 1.5");
  EXPECT_EQ(screen()["KeysLeft"], 0);
  ASSERT_TRUE(active("Get3xButton"));
  run("press Get3xButton");
  run("run 0.1");
  EXPECT_EQ(screen()["KeysLeft"], 3);
  EXPECT_FALSE(active("Get3xButton"));

  // Two more coin boxes and the prize.
  pressBox(others[3]);
  pressBox(others[4]);
  pressBox(prize);
  run("run 1.5");
  EXPECT_EQ(saved("UnlockedCH"), 1);
  EXPECT_EQ(saved("BestR"), 1.0);
  EXPECT_TRUE(active("Canvas/subShopPanel/Boxes/Box" + std::to_string(prize) + "/2"));
  const std::vector<std::string> log = run("log")["lines"];
  int coinLines = 0;
  for (const auto& line : log) coinLines += line.rfind("0 ", 0) == 0;
  EXPECT_EQ(coinLines, 5);

  // Back to the race scene: the shop now offers the new character.
  run("press BackButton");
  run("run-until playeButton active 5");
  run("run 0.05");
  run("press ShopPanelOnButton");
  EXPECT_TRUE(run("inspect CharacterButton1")["interactable"].get<bool>());
  EXPECT_FALSE(run("inspect CharacterButton2")["interactable"].get<bool>());
  run("press CharacterButton1");
  EXPECT_EQ(saved("Selected"), 1);
  run("press CloseButton");

  // The next race: the runner wears it from the start to the run.
  run("run 0.05");
  EXPECT_EQ(children("Player/ModelHolder"),
            (std::vector<std::string>{"LeaderMarker", "Runner_Street"}));
  run("press playeButton");
  run("run 2");
  EXPECT_EQ(children("Player/ModelHolder"),
            (std::vector<std::string>{"LeaderMarker", "Runner_Street"}));
  EXPECT_EQ(saved("LevelNo"), 2);
}

// Under the open reward screen game time runs again and the runner races on past the line,
// falls, respawns behind it and crosses it again: the race was won once, and stays won once.
TEST_F(RewardJourney, ARewardScreenLeftOpenForMinutesKeepsTheOneWinItCameFrom) {
  for (int stage : {1, 10, 100}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    run("run-until playeButton active 5");
    run("prefs set LevelNo int " + std::to_string(stage));
    run("prefs set Keys int 2");
    run("call GameManager GameManager Restart");
    run("run 0.05");
    run("run-until playeButton active 5");
    run("run 0.05");
    run("press playeButton");
    run("run 0.5");
    // Just short of the line, well ahead of every rival.
    const std::vector<float> line = run("inspect FinishLine")["position"];
    run("move Player " + std::to_string(line[0]) + " " + std::to_string(line[1] + 1) + " " +
        std::to_string(line[2] - 2));
    run("run-until EndPanel active 30");
    ASSERT_TRUE(active("WinLootButton"));
    const int stageAfterWin = saved("LevelNo");
    EXPECT_EQ(stageAfterWin, stage + 1);
    run("press WinLootButton");
    run("run 180");
    EXPECT_TRUE(active("subShopPanel"));
    EXPECT_EQ(saved("LevelNo"), stageAfterWin);
    EXPECT_EQ(saved("Keys"), 0);
    run("press BackButton");
    run("run-until playeButton active 5");
  }
}

}  // namespace
