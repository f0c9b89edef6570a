// The race scene "Main" as shipped: its play control, and what whole races look like.
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/animator.h"
#include "platform/prefs/preferences.h"
#include "platform/scene_files/template.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "race/game_manager.h"
#include "race_harness.h"
#include "rivals/enemy.h"
#include "runner/course_vocabulary.h"
#include "runner/player.h"
#include "runner/preview_model.h"
#include "support/engine_fixture.h"

namespace {

using platform::SceneObject;

// open() brings the scene to the point just before play is pressed; tests that need a whole race
// call runRace() instead, which does its own loading.
class RaceScene : public EngineFixture {
 protected:
  // The stage is saved before the load because the scene takes it from the preferences, and the
  // one frame afterwards lets the race start run.
  void open(int stage) {
    game::GameManager::ResetRaceStatics();
    prefs().setInt("LevelNo", stage);
    engine().setSceneList({{"Loading", "scenes/loading.json"}, {"Main", "scenes/main.json"}});
    engine().loadSceneNow(1);
    frames(1);  // the race start
  }
  SceneObject& find(const char* path) {
    SceneObject* o = engine().findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
};

TEST_F(RaceScene, PlayControlStartsEveryRunnerAndHidesItself) {
  open(3);
  auto* player = engine().findObjectOfType<game::Player>();
  // This search leaves out inactive objects, so the three chased rivals are not among the five.
  std::vector<game::Enemy*> rivals = engine().findObjectsOfType<game::Enemy>();
  ASSERT_EQ(rivals.size(), 5u) << "the rivals at the start line; the chased ones are still hidden";
  EXPECT_FALSE(player->enabled());
  for (game::Enemy* rival : rivals) EXPECT_FALSE(rival->enabled());

  SceneObject& play = find("Canvas/GamePanel/playeButton");
  ASSERT_TRUE(play.getComponent<platform::Button>()->click());
  EXPECT_FALSE(play.activeSelf());
  EXPECT_TRUE(player->enabled());
  for (game::Enemy* rival : rivals) {
    EXPECT_TRUE(rival->enabled());
    // The model EnemyChange put in place of the placeholder.
    auto* model =
        rival->modelSlot() ? rival->modelSlot()->getComponent<platform::Animator>() : nullptr;
    ASSERT_NE(model, nullptr) << rival->object().name();
    // The click must reach the model as well as the runner: Move at 2 is set on the animator of
    // the model now in the slot.
    EXPECT_EQ(model->getFloat(game::AnimParams::get().Move), 2);
  }
}

// The preferences must be written before open(), as the outfit is put on during loading or the
// first frame. The saved numbers are indexes from 0, so 2 is the third entry of players and 3 the
// fourth of Breclets.
TEST_F(RaceScene, TheRunnerWearsTheSavedOutfitAndBraceletsBeforePlay) {
  prefs().setInt("Selected", 2);
  prefs().setInt("Selectedbrec", 3);
  open(3);
  auto* player = engine().findObjectOfType<game::Player>();
  ASSERT_FALSE(player->enabled());
  SceneObject* holder = player->object().child(0);
  ASSERT_EQ(holder->childCount(), 2);
  SceneObject* model = holder->child(1);
  EXPECT_EQ(model->name(), player->players[2]->name());
  for (std::string_view path : {game::kLeftHandPath, game::kRightHandPath}) {
    SceneObject* hand = model->findPath(path);
    ASSERT_NE(hand, nullptr) << path;
    ASSERT_GE(hand->childCount(), 1);
    // The bracelet is looked for as the hand's last child, since the hand may have children of its
    // own before it.
    EXPECT_EQ(hand->child(hand->childCount() - 1)->name(), player->Breclets[3]->name()) << path;
  }
}

TEST_F(RaceScene, ChasedRivalsAppearOnTheFirstSegmentsBlocks) {
  open(3);
  frames(10);  // the rivals are placed 0.1 s after the race start
  SceneObject& chased = find("ChasedEnemies");
  SceneObject* blocks = engine().find("Blocks");
  ASSERT_NE(blocks, nullptr);
  ASSERT_EQ(chased.childCount(), 3);
  // Rivals and blocks are matched by index: rival i belongs to the first child of block i.
  for (int i = 0; i < chased.childCount(); ++i) {
    SceneObject& rival = *chased.child(i);
    EXPECT_TRUE(rival.activeSelf()) << rival.name();
    const platform::Vec3 spot = blocks->child(i)->child(0)->position();
    EXPECT_NEAR(rival.position().z, spot.z, 0.5) << rival.name();
    // The rival stands 2 units below the spot: with the spot at y 10 it must be between 7.5 and
    // 8.5.
    EXPECT_NEAR(rival.position().y, spot.y - 2, 0.5) << rival.name();
  }
}

TEST_F(RaceScene, StageOneIsRunAloneAndWon) {
  content_test::RaceOptions options;
  options.stage = 1;
  const content_test::RaceRecord race = content_test::runRace(engine(), options);
  SCOPED_TRACE(race.describe());
  EXPECT_EQ(race.playerPlace, 1);
  // The record lists hidden rivals too, so this checks that each of them stayed out of the race,
  // not that there are none.
  for (const auto& runner : race.runners) EXPECT_EQ(runner.raced, runner.isPlayer) << runner.name;
  EXPECT_TRUE(find("Canvas/EndPanel/WinPanel").activeSelf());
  // The race began with LevelNo 1; winning must have saved the next stage.
  EXPECT_EQ(prefs().getInt("LevelNo", 0), 2);
}

// The tuning this content is made for: a race at stage 3 lasts 30 to 90 s of game time, and over
// a handful of courses the player both wins and loses.
TEST_F(RaceScene, StageThreeRacesLastHalfAMinuteToMinuteAndAHalfAndGoBothWays) {
  int wins = 0, losses = 0;
  // All twelve races share one engine. runRace() resets the statics and writes the stage again
  // each time, so a win that raises LevelNo does not change the next race.
  for (unsigned long seed = 1; seed <= 12; ++seed) {
    content_test::RaceOptions options;
    options.stage = 3;
    options.seed = seed;
    const content_test::RaceRecord race = content_test::runRace(engine(), options);
    SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + race.describe());
    // playerTime stays at -1 when the limit of 150 s passes without a finish; stopping here keeps
    // that from showing up as a race that was too short.
    ASSERT_GT(race.playerTime, 0);
    EXPECT_GE(race.playerTime, 30);
    EXPECT_LE(race.playerTime, 90);
    const bool won = race.playerPlace == 1;
    (won ? wins : losses) += 1;
    // Exactly one of the two panels must show, in line with the recorded place. They can be read
    // now because runRace() stops at the player's finish with the scene still loaded.
    EXPECT_EQ(find("Canvas/EndPanel/WinPanel").activeSelf(), won);
    EXPECT_EQ(find("Canvas/EndPanel/LosePanel").activeSelf(), !won);
  }
  // Single seeds are free to go either way; only twelve wins or twelve losses in a row fail.
  EXPECT_GT(wins, 0);
  EXPECT_GT(losses, 0);
}

// Relies on runRace() returning at the player's finish, with the end panel still up and its button
// ready to be clicked.
TEST_F(RaceScene, ContinueAfterAWinReloadsTheRaceAtTheNextStage) {
  content_test::RaceOptions options;
  options.stage = 1;
  content_test::runRace(engine(), options);
  ASSERT_TRUE(
      find("Canvas/EndPanel/WinPanel/WinContinueButton").getComponent<platform::Button>()->click());
  frames(2);
  // The index was already 1 before the click, so the proof of a reload is in the stage text, two
  // digits for stage 2, and in the play control, which starting the race had hidden.
  EXPECT_EQ(engine().sceneIndex(), 1);
  auto* stage = find("Canvas/GamePanel/StageText").getComponent<platform::Text>();
  EXPECT_EQ(stage->text, "02");
  EXPECT_TRUE(find("Canvas/GamePanel/playeButton").activeSelf());
}

}  // namespace
