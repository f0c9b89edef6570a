// Race start: services, labels, time scale, the runners held until the start control, and the
// calls the race start schedules.
#include "progress/saved_progress.h"
#include "race_fixture.h"

namespace race_test {
namespace {

using RaceStart = RaceFixture;

TEST_F(RaceStart, FirstRunOnAnEmptyStorePlaysStageOne) {
  game::GameManager::PositionsLost = 4;  // left over from a race of an earlier scene load
  engine().time().setTimeScale(0);
  openRace();

  EXPECT_TRUE(ads().initialized());
  ASSERT_NE(analytics().last("Levels"), nullptr);
  EXPECT_EQ(*analytics().last("Levels"), "0");  // read before stage 1 is written
  ASSERT_TRUE(prefs().has("LevelNo"));
  EXPECT_EQ(game::levelNo(prefs()), 1);
  EXPECT_EQ(text(gm().coinstext).text, "0");
  EXPECT_EQ(text(gm().StageText).text, "01");
  EXPECT_EQ(engine().time().timeScale(), 1);
  EXPECT_EQ(game::GameManager::PositionsLost, 0);
  EXPECT_EQ(courseChain(), std::vector<std::string>{"Seg0"});
  EXPECT_FALSE(enemiesGroup->activeSelf());
  EXPECT_FALSE(chasedGroup->activeSelf());
}

TEST_F(RaceStart, LabelsShowStageWithLeadingZeroBelowTenAndTheCoinTotal) {
  struct Case {
    int stage;
    const char* label;
  };
  for (Case c : {Case{2, "02"}, Case{7, "07"}, Case{9, "09"}, Case{10, "10"}, Case{100, "100"}}) {
    game::setLevelNo(prefs(), c.stage);
    game::setCoins(prefs(), 1234);
    openRace();
    EXPECT_EQ(text(gm().StageText).text, c.label) << "stage " << c.stage;
    EXPECT_EQ(*analytics().last("Levels"), std::to_string(c.stage));
    EXPECT_EQ(text(gm().coinstext).text, "1234");
    EXPECT_EQ(game::levelNo(prefs()), c.stage);  // only stage 1 writes the stage
  }
}

TEST_F(RaceStart, StageOneHundredAndOneHidesPlayAndShowsTheDonePanelButStillBuildsTwoSegments) {
  game::setLevelNo(prefs(), 101);
  openRace(SceneOptions().withTemplates(4));
  EXPECT_FALSE(gm().playeButton->activeSelf());
  EXPECT_TRUE(gm().CompleteGame->activeSelf());
  EXPECT_EQ(text(gm().StageText).text, "101");
  EXPECT_EQ(game::GameManager::patternNum.size(), 2u);
  EXPECT_EQ(courseChain().size(), 2u);
}

TEST_F(RaceStart, BelowStageOneHundredAndOneThePlayButtonStays) {
  game::setLevelNo(prefs(), 100);
  openRace();
  EXPECT_TRUE(gm().playeButton->activeSelf());
  EXPECT_FALSE(gm().CompleteGame->activeSelf());
}

TEST_F(RaceStart, RunnersStayOffUntilTheStartControlSwitchesThemOn) {
  game::setLevelNo(prefs(), 3);
  openRace(SceneOptions().withRivals(2).withChased(1));
  ASSERT_EQ(gm().enemies.size(), 2u);  // the hidden chased rival is not collected
  EXPECT_TRUE(gm().player.refersTo(static_cast<game::Player*>(player.component)));
  frames(30);
  EXPECT_FALSE(player.component->enabled());
  for (auto& r : rivals) EXPECT_FALSE(r.component->enabled());
  EXPECT_EQ(player.animator->getFloat("Move"), 0);  // switching off leaves animation alone

  // The control of the scene calls it by name with true, as a button binding would.
  const platform::MethodInfo* offScripts = gm().typeInfo().method("OffScripts");
  ASSERT_NE(offScripts, nullptr);
  offScripts->call(gm(), platform::MethodArg{platform::MethodArg::Kind::Bool, 1});
  EXPECT_TRUE(player.component->enabled());
  EXPECT_EQ(player.animator->getFloat("Move"), 2);
  for (auto& r : rivals) {
    EXPECT_TRUE(r.component->enabled());
    EXPECT_EQ(r.animator->getFloat("Move"), 2);
  }
  // A rival hidden at race start is left alone both ways: never switched off, never given
  // its running animation.
  EXPECT_TRUE(chased[0].component->enabled());
  EXPECT_EQ(chased[0].animator->getFloat("Move"), 0);
}

TEST_F(RaceStart, RivalsHiddenAtStagesOneAndTwoAreNeitherNamedNorCollected) {
  for (int stage : {1, 2}) {
    game::setLevelNo(prefs(), stage);
    openRace(SceneOptions().withRivals(3));
    EXPECT_TRUE(gm().enemies.empty()) << "stage " << stage;
    for (auto& r : rivals) EXPECT_EQ(r.name->text, "") << "stage " << stage;
  }
}

TEST_F(RaceStart, SchedulesTheStandingsAndProgressAtOnceAndThePlacementAfterATenthOfASecond) {
  game::setLevelNo(prefs(), 3);
  openRace(SceneOptions().withRivals(0).withChased(1));
  // The first standings pass and progress fill ran in the first frame's timer phase.
  EXPECT_EQ(player.leader->activeSelf(), true);
  EXPECT_EQ(text(gm().PlayerPositiontext).text, "1 ST");
  EXPECT_TRUE(gm().isInvoking("SetCurrentPostion"));
  EXPECT_TRUE(gm().isInvoking("ProgressBar"));
  EXPECT_TRUE(gm().isInvoking("SetEnemiesPositions"));
  EXPECT_FALSE(chased[0].root->activeSelf());
  engine().runSeconds(0.05);
  EXPECT_FALSE(chased[0].root->activeSelf());
  engine().runSeconds(0.1);
  EXPECT_TRUE(chased[0].root->activeSelf());
  EXPECT_FALSE(gm().isInvoking("SetEnemiesPositions"));
}

TEST_F(RaceStart, RivalNamesComeFromTheTableWithAccentsAsWritten) {
  const auto names = game::GameManager::defaultNames();
  ASSERT_EQ(names.size(), 66u);
  EXPECT_EQ(names.front(), "DANIEL");
  EXPECT_EQ(names.back(), "MAYA");
  EXPECT_EQ(names[43], "OIS\xC3\x8DN");  // UTF-8 bytes of the accented capitals
  EXPECT_EQ(names[44], "SE\xC3\x81N");

  game::setLevelNo(prefs(), 4);
  openRace(SceneOptions().withRivals(10));
  EXPECT_EQ(gm().names, names);
  for (auto& r : rivals)
    EXPECT_NE(std::find(names.begin(), names.end(), r.name->text), names.end()) << r.name->text;
}

}  // namespace
}  // namespace race_test
