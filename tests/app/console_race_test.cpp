// Whole races on the shipped scenes through the automation console, as a test script drives
// them: the save, the loading screen, "Main", play, the end panel, and what the race
// controller's stage completion leaves in the save and on the panels.
#include <gtest/gtest.h>

#include "apps/console.h"
#include "apps/game_session.h"
#include "race/game_manager.h"

namespace {

using Json = app::Answer;

// Plays on the real assets through console commands. The race controller keeps its results in
// statics that outlive a session, so they are reset before the first scene opens and again after
// the test; otherwise one race's loss would carry over into the next. The session is declared
// before the console because the console is built from its engine and ads.
class ConsoleRace : public ::testing::Test {
 protected:
  ConsoleRace() {
    game::GameManager::ResetRaceStatics();
    session.openFirstScene();
  }
  ~ConsoleRace() override { game::GameManager::ResetRaceStatics(); }

  // Runs one command; it must succeed.
  Json run(const std::string& line) {
    Json answer = console.execute(line);
    EXPECT_TRUE(answer["ok"].get<bool>()) << line << ": " << answer.dump();
    return answer;
  }
  // From the loading screen to a race under way at `stage` (0: the save's own).
  void startRace(int stage) {
    // The stage is written while the loading screen is still the current scene, before "Main" is
    // reached. Stage 0 writes nothing, so the race uses what the save holds.
    if (stage) run("prefs set LevelNo int " + std::to_string(stage));
    run("run-until playeButton active 5");
    EXPECT_EQ(run("scene")["scene"], "Main");
    // The scene's components start in its first frame; play before that would start nothing.
    run("run 0.05");
    run("press playeButton");
  }
  Json saved(const std::string& key) { return run("prefs get " + key); }
  bool active(const std::string& object) { return run("inspect " + object)["active"]; }
  std::string text(const std::string& object) { return run("inspect " + object)["text"]; }

  app::GameSession session{ROOFTOP_TEST_ASSETS, 5, platform::AdPolicy::Complete};
  app::Console console{session.engine(), &session.ads()};
};

class ConsoleRaceAtStage : public ConsoleRace, public ::testing::WithParamInterface<int> {};

// The outcome at stages with rivals is not fixed in advance. The test reads the place reached and
// then checks that the save and panels agree with it, for a win or for a loss.
TEST_P(ConsoleRaceAtStage, EndsWithTheSaveAndPanelsThePlaceReachedCallsFor) {
  const int stage = GetParam();
  startRace(stage);
  run("run-until EndPanel active 600");
  EXPECT_EQ(text("CompletepanelStageText"), "STAGE " + std::to_string(stage) + "/100");
  const int place = run("inspect GameManager")["components"]["GameManager"]["Playerindex"];
  // Only the text before the first space is compared, which is the place as a number.
  const std::string label = text("PlayerPositiontext");
  EXPECT_EQ(label.substr(0, label.find(' ')), std::to_string(place)) << label;
  if (stage <= 2) {
    EXPECT_EQ(place, 1) << "no rival races at stages 1 and 2";
  }
  // A win at stage 3 has to leave LevelNo at 4, one key in the save and only the win panel
  // showing.
  if (place == 1) {
    EXPECT_EQ(saved("LevelNo")["value"], stage + 1);
    EXPECT_EQ(saved("Keys")["value"], 1) << "the first key of an empty chest";
    EXPECT_TRUE(active("WinPanel"));
    EXPECT_FALSE(active("LosePanel"));
    // The win panel's number has a leading space; the loss branch below expects none.
    EXPECT_EQ(text("FinatPositionText"), " 1");
    EXPECT_EQ(text("FinalThText"), "ST");
  } else {
    EXPECT_EQ(saved("LevelNo")["value"], stage) << "a loss keeps the stage";
    EXPECT_TRUE(saved("Keys")["absent"].get<bool>()) << "and gives no key";
    EXPECT_TRUE(active("LosePanel"));
    EXPECT_FALSE(active("WinPanel"));
    EXPECT_EQ(text("FinatPositionText"), std::to_string(place));
    EXPECT_TRUE(game::GameManager::LostLevel) << "the course is replayed next";
  }
  EXPECT_FALSE(active("GamePanel"));
}

// Stages 1 and 2 have no rivals, while 3 and 10 do, so both kinds of race are covered.
INSTANTIATE_TEST_SUITE_P(Stages, ConsoleRaceAtStage, ::testing::Values(1, 2, 3, 10));

TEST_F(ConsoleRace, PlayerMovedOntoTheFinishLineWinsStageOne) {
  // Nothing is saved beforehand, so this is also the start of a new player; the win must move
  // LevelNo to 2.
  startRace(0);
  run("run 0.1");
  Json finish = run("inspect FinishLine")["position"];
  // The finish line's coordinates are dumped as JSON numbers, which the move command reads back as
  // its three arguments.
  run("move Player " + finish[0].dump() + " " + finish[1].dump() + " " + finish[2].dump());
  run("run-until EndPanel active 1");
  EXPECT_TRUE(active("WinPanel"));
  EXPECT_EQ(saved("LevelNo")["value"], 2);
  EXPECT_EQ(saved("Keys")["value"], 1);
  // The clock has run since the session opened, so the limit covers the loading screen as well as
  // the race.
  EXPECT_LT(session.engine().time().time(), 2.5) << "won at once, not by running the course";
}

TEST_F(ConsoleRace, ARivalOverTheLineFirstMakesStageThreeALoss) {
  startRace(3);
  run("run 0.1");
  Json finish = run("inspect FinishLine")["position"];
  const std::string at = " " + finish[0].dump() + " " + finish[1].dump() + " " + finish[2].dump();
  run("move Rival_1" + at);
  // The rival needs a few frames to be counted over the line before the player is moved to the
  // same spot. One place lost then makes the player second, hence "ND".
  run("run 0.1");
  EXPECT_EQ(game::GameManager::PositionsLost, 1);
  run("move Player" + at);
  run("run-until EndPanel active 1");
  EXPECT_TRUE(active("LosePanel"));
  EXPECT_EQ(text("FinalThText"), "ND");
  EXPECT_EQ(saved("LevelNo")["value"], 3);
  EXPECT_TRUE(saved("Keys")["absent"].get<bool>());
}

TEST_F(ConsoleRace, InspectShowsTheRunnersAnimationStateAndParameters) {
  startRace(1);
  run("run 0.5");
  // The last part of the path is a number, so it picks the second child of ModelHolder by
  // position, counting from 0.
  Json animator = run("inspect Player/ModelHolder/1")["animator"];
  EXPECT_EQ(animator["stateName"], "Run") << animator.dump();
  EXPECT_EQ(animator["controller"], "animation/controllers/runner.json");
  bool sawMove = false;
  // The default in value() lets a parameter without a name be passed over instead of throwing.
  for (const Json& p : animator["parameters"])
    if (p.value("name", "") == "Move") sawMove = p["value"].get<double>() >= 2;
  EXPECT_TRUE(sawMove) << animator.dump();
}

}  // namespace
