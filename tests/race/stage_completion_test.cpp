// The end of a stage: final standings, the end panels, keys and chest, retry, skip by rewarded
// video, and the quit key.
#include <limits>

#include "progress/saved_progress.h"
#include "race_fixture.h"

namespace race_test {
namespace {

using platform::Vec3;

// Adds a way to end a race at a chosen place to the shared race fixture. The tests then read the
// saved progress, panels, key icons, log and statics that CompleteStage and its follow-up calls
// leave behind. Preferences and the GameManager statics carry over from one finishInPlace call to
// the next within a test, which the tests that loop over finishes rely on.
class StageCompletion : public RaceFixture {
 protected:
  // Opens stage `stage` with one rival, puts the player in `place` (by the rivals already
  // finished, and the one rival ahead when the place is above 1) and completes the stage.
  void finishInPlace(int stage, int place,
                     const SceneOptions& options = SceneOptions().withRivals(1)) {
    // The stage is stored before the race opens, because the scene reads it while starting up.
    game::setLevelNo(prefs(), stage);
    openRace(options);
    if (!rivals.empty()) rivals[0].root->setPosition(finishLine->position() + Vec3{0, 0, -3});
    player.root->setPosition(finishLine->position() + Vec3{0, 1, place == 1 ? -1.0f : -6.0f});
    // Must follow openRace, which resets PositionsLost to 0. The one live rival takes the place
    // just after the finished ones and the player the next: for place 4, two rivals count as
    // finished, the live rival is 3rd and the player 4th.
    game::GameManager::PositionsLost = place == 1 ? 0 : place - 2;
    // For a win the rival, put ahead by the line above, is moved far behind the player instead.
    if (place == 1 && !rivals.empty()) rivals[0].root->setPosition({50, 0, -50});
    frames(2);
    // Read after the frames, while the camera still follows, and before CompleteStage moves the
    // rig.
    rigZ = rig->position().z;
    gm().CompleteStage();
  }
  float rigZ = 0;  // the rig's z just before the stage ended
  bool shown(const platform::Ref<platform::SceneObject>& o) { return o->activeSelf(); }
  // Counts reloads through the log, so a test can tell one request from two or from none.
  int sceneRequests() { return static_cast<int>(logLines("Scene requested: Main").size()); }
};

// The end panel names the stage just finished, 7, while the stored stage has already moved on to
// 8. The winning place is written with a leading space, unlike the places of a loss.
TEST_F(StageCompletion, WinningStageSevenWithNoKeysGivesTheFirstKey) {
  finishInPlace(7, 1);
  EXPECT_EQ(text(gm().CompletepanelStageText).text, "STAGE 7/100");
  EXPECT_EQ(game::levelNo(prefs()), 8);
  EXPECT_EQ(game::keys(prefs()), 1);
  EXPECT_TRUE(keyIcons[0]->child(2)->activeSelf());
  EXPECT_TRUE(keyIcons[0]->getComponent<platform::Animator>()->getBool("unlock"));
  EXPECT_FALSE(keyIcons[1]->child(2)->activeSelf());
  EXPECT_EQ(text(gm().FinatPositionText).text, " 1");
  EXPECT_EQ(text(gm().FinalThText).text, "ST");
  EXPECT_FALSE(shown(gm().GamePanel));
  EXPECT_TRUE(shown(gm().EndPanel));
  EXPECT_TRUE(shown(gm().WinPanel));
  EXPECT_FALSE(shown(gm().LosePanel));
  EXPECT_TRUE(gm().completeparticle->isPlaying());
  EXPECT_FALSE(game::GameManager::LostLevel);
}

TEST_F(StageCompletion, TheEndStopsTimeAndTheStandingsButNotTheProgressBar) {
  finishInPlace(5, 1);
  EXPECT_EQ(engine().time().timeScale(), 0);
  EXPECT_FALSE(gm().isInvoking("SetCurrentPostion"));
  EXPECT_TRUE(gm().isInvoking("ProgressBar"));
  const std::string label = text(gm().PlayerPositiontext).text;
  // Far behind the parked rival, so one more standings pass would turn the label into \"2 ND\". An
  // unchanged label shows that none ran.
  player.root->setPosition({400, 0, 400});
  engine().runSeconds(3);
  EXPECT_EQ(text(gm().PlayerPositiontext).text, label);
}

// Following is switched off and the rig's own animator switched on, so the two do not both drive
// the rig. The rig takes x and y from the runner, offset by 1.7 and -4, but keeps the z it had
// before the end.
TEST_F(StageCompletion, TheCameraRigLeavesTheRunnerForItsOwnAnimation) {
  finishInPlace(5, 2);
  const Vec3 runner = player.root->position();
  EXPECT_FALSE(rig->getComponent<game::CameraFollow>()->enabled());
  EXPECT_TRUE(rig->getComponent<platform::Animator>()->enabled());
  EXPECT_EQ(rig->position(), (Vec3{runner.x + 1.7f, runner.y - 4, rigZ}));
}

// A win adds one key to a count of 0, 1 or 2. The third key fills the chest: all three icons show
// and the stored count returns to 0. A count outside that range, such as 5 or -1, is written back
// unchanged and lights no icon.
TEST_F(StageCompletion, KeysFoundDecideTheKeysWrittenAndWhatTheWinPanelShows) {
  struct Case {
    int found;
    int written;
    std::vector<bool> held;      // child 2 of each key icon shown
    std::vector<bool> unlocked;  // "unlock" on each key icon
    bool chestFull;              // the chest's "unlock" and child 0, loot button instead of others
  };
  // \"held\" covers the keys owned after the win, \"unlocked\" just the newly won one. With 1
  // found, icons 0 and 1 are held but only icon 1 plays its unlock.
  const std::vector<Case> cases = {
      {0, 1, {true, false, false}, {true, false, false}, false},
      {1, 2, {true, true, false}, {false, true, false}, false},
      {2, 0, {true, true, true}, {false, false, true}, true},
      {5, 5, {false, false, false}, {false, false, false}, false},
      {-1, -1, {false, false, false}, {false, false, false}, false},
  };
  for (const Case& c : cases) {
    // Each case opens a fresh scene through finishInPlace, so icons lit by the case before do not
    // carry over.
    game::setKeys(prefs(), c.found);
    finishInPlace(12, 1);
    EXPECT_EQ(game::keys(prefs()), c.written) << "found " << c.found;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(keyIcons[i]->child(2)->activeSelf(), c.held[i])
          << "found " << c.found << " key " << i;
      EXPECT_EQ(keyIcons[i]->getComponent<platform::Animator>()->getBool("unlock"), c.unlocked[i])
          << "found " << c.found << " key " << i;
    }
    EXPECT_EQ(chest->getComponent<platform::Animator>()->getBool("unlock"), c.chestFull);
    EXPECT_EQ(chest->child(0)->activeSelf(), c.chestFull);
    EXPECT_EQ(shown(gm().WinLootButton), c.chestFull);
    EXPECT_EQ(shown(gm().WinInstantLootButton), !c.chestFull);
    EXPECT_EQ(shown(gm().WinContinueButton), !c.chestFull);
  }
}

// The key count lives in the preferences and survives each new scene, going 0, 1, 2 and then back
// to 0 on the third win. The stage ends at 6 because the last race was stage 5.
TEST_F(StageCompletion, ThreeWinsInARowFillTheChestAndLeaveNoKeys) {
  for (int stage : {3, 4, 5}) finishInPlace(stage, 1);
  EXPECT_EQ(game::keys(prefs()), 0);
  EXPECT_EQ(game::levelNo(prefs()), 6);
  EXPECT_TRUE(chest->child(0)->activeSelf());
}

// A loss leaves the stage number alone and sets LostLevel, which the next race start uses to
// repeat the course. Place 10 is the single case here whose labels move, by 40 along x; 11 and 13
// stay put although they also have two digits.
TEST_F(StageCompletion, ALossKeepsTheStageAndShowsThePlaceWithItsOwnSuffix) {
  struct Case {
    int place;
    const char* suffix;
    float shift;  // along x, of the final suffix and place labels
  };
  for (Case c : {Case{2, "ND", 0}, Case{3, "RD", 0}, Case{4, "TH", 0}, Case{10, "TH", 40},
                 Case{11, "TH", 0}, Case{13, "TH", 0}}) {
    finishInPlace(6, c.place);
    EXPECT_EQ(gm().Playerindex, c.place);
    EXPECT_EQ(text(gm().FinatPositionText).text, std::to_string(c.place));
    EXPECT_EQ(text(gm().FinalThText).text, c.suffix);
    EXPECT_EQ(gm().FinalThText->object().position(), (Vec3{200 + c.shift, 50, 0})) << c.place;
    EXPECT_EQ(gm().FinalPlaceText->object().position(), (Vec3{300 + c.shift, 50, 0})) << c.place;
    EXPECT_EQ(game::levelNo(prefs()), 6);
    EXPECT_TRUE(game::GameManager::LostLevel);
    EXPECT_TRUE(shown(gm().LosePanel));
    EXPECT_FALSE(shown(gm().WinPanel));
    EXPECT_FALSE(gm().completeparticle->isPlaying());
    // The key must be absent altogether: a loss does not even write a zero.
    EXPECT_FALSE(prefs().has("Keys"));
  }
}

// At stages 1 and 2 the rivals in the scene are hidden and not collected, so nobody can be ahead
// of the player and the finish needs no placing by hand.
TEST_F(StageCompletion, WithNoRivalRacingEveryFinishIsAWin) {
  for (int stage : {1, 2}) {
    game::setLevelNo(prefs(), stage);
    openRace(SceneOptions().withRivals(4));
    engine().runSeconds(1);
    gm().CompleteStage();
    EXPECT_TRUE(shown(gm().WinPanel)) << "stage " << stage;
    EXPECT_EQ(game::levelNo(prefs()), stage + 1);
  }
}

// The course is repeated because patternNum and LostLevel are statics that outlive the scene.
// Retry itself requests the scene and shows one interstitial.
TEST_F(StageCompletion, RestartAfterALossReplaysTheSameCourseAtTheSameStage) {
  finishInPlace(8, 4, SceneOptions().withRivals(1).withTemplates(9));
  const std::vector<int> lost = game::GameManager::patternNum;
  const auto lostChain = courseChain();

  // The retry button of the lose panel.
  ASSERT_TRUE(restartButton->click());
  EXPECT_EQ(sceneRequests(), 1);
  EXPECT_EQ(ads().interstitialsShown(), 1);
  frames(1);
  EXPECT_EQ(engine().sceneIndex(), 1);

  // The reload: a new race scene, the statics as the loss left them.
  engine().random().setSeed(1234);
  openRace(SceneOptions().withRivals(1).withTemplates(9));
  EXPECT_EQ(game::levelNo(prefs()), 8);
  EXPECT_EQ(game::GameManager::patternNum, lost);
  EXPECT_EQ(courseChain(), lostChain);
  EXPECT_EQ(engine().time().timeScale(), 1);
  // The loss left this at 2, place 4 less 2, so the reload has to clear it.
  EXPECT_EQ(game::GameManager::PositionsLost, 0);
}

// A completed video counts as passing the stage: 8 becomes 9 and LostLevel is cleared, so the next
// start draws new segments instead of replaying the lost ones.
TEST_F(StageCompletion, ACompletedSkipVideoGoesOnToTheNextStageOnAFreshCourse) {
  finishInPlace(8, 3, SceneOptions().withRivals(1).withTemplates(9));
  const std::vector<int> lost = game::GameManager::patternNum;
  // Empties the log of the race so far, so that the first new line is the one about the video.
  engine().log().takeNew();
  ads().setPolicy(platform::AdPolicy::Complete);
  gm().typeInfo().method("Skip")->call(gm(), platform::MethodArg::none());
  frames(3);
  auto lines = engine().log().takeNew();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Closed rewarded from: LocalAds -> Completed True");
  EXPECT_EQ(game::levelNo(prefs()), 9);
  EXPECT_FALSE(game::GameManager::LostLevel);
  EXPECT_EQ(sceneRequests(), 1);
  EXPECT_EQ(engine().sceneIndex(), 1);
  EXPECT_FALSE(prefs().has("Keys"));  // no key for a skip

  // A fixed seed keeps the new draw the same from run to run, which the inequality with the lost
  // course depends on.
  engine().random().setSeed(99);
  openRace(SceneOptions().withRivals(1).withTemplates(9));
  EXPECT_EQ(text(gm().StageText).text, "09");
  EXPECT_EQ(game::GameManager::patternNum.size(), 2u);
  EXPECT_NE(game::GameManager::patternNum, lost);
}

// Both presses come before any frame runs, while the first video is still pending. The second must
// neither queue another video nor add a stage, so the result is 9 and not 10.
TEST_F(StageCompletion, TwoQuickSkipPressesWatchOneVideoAndSkipOneStage) {
  finishInPlace(8, 3);
  ads().setPolicy(platform::AdPolicy::Complete);
  gm().Skip();
  gm().Skip();
  frames(4);
  EXPECT_EQ(game::levelNo(prefs()), 9);
  EXPECT_EQ(logLines("Closed rewarded from").size(), 1u);
}

TEST_F(StageCompletion, ASkipVideoClosedEarlyOnlyShowsTheLosePanelAgain) {
  finishInPlace(8, 3);
  // Hidden by hand first; otherwise the panel would still be showing from the loss and the later
  // check would prove nothing.
  gm().LosePanel->setActive(false);
  engine().log().takeNew();
  ads().setPolicy(platform::AdPolicy::Close);
  gm().Skip();
  frames(3);
  EXPECT_EQ(engine().log().takeNew(),
            std::vector<std::string>{"Closed rewarded from: LocalAds -> Completed False"});
  EXPECT_TRUE(shown(gm().LosePanel));
  EXPECT_EQ(game::levelNo(prefs()), 8);
  // Still set, so a retry after the closed video replays the same course.
  EXPECT_TRUE(game::GameManager::LostLevel);
  EXPECT_EQ(sceneRequests(), 0);
  // No scene was loaded, in contrast to index 1 after a retry or a completed skip.
  EXPECT_EQ(engine().sceneIndex(), -1);
}

// Adding one to the largest int would overflow, which is undefined for signed values. Both paths
// that advance the stage, the win and the skip, have to stop at the top.
TEST_F(StageCompletion, AStageNumberAtTheTopOfTheRangeStaysThereAfterAWinOrASkip) {
  constexpr int kTop = std::numeric_limits<int>::max();
  finishInPlace(kTop, 1);
  EXPECT_EQ(game::levelNo(prefs()), kTop);
  EXPECT_EQ(text(gm().CompletepanelStageText).text, "STAGE 2147483647/100");

  finishInPlace(kTop, 3);
  ads().setPolicy(platform::AdPolicy::Complete);
  gm().Skip();
  frames(3);
  EXPECT_EQ(game::levelNo(prefs()), kTop);
}

TEST_F(StageCompletion, HoldingEscapeQuits) {
  openRace();
  frames(5);
  EXPECT_FALSE(engine().quitRequested());
  engine().input().setKey(platform::Key::Escape, true);
  // The key is polled during a frame, so the quit request shows only after one has run.
  frames(1);
  EXPECT_TRUE(engine().quitRequested());
}

// Scene bindings and timers find members by string, so a renamed or unregistered member would
// still compile and fail only at run time. The spellings, odd ones included, must stay exactly as
// listed.
TEST_F(StageCompletion, TheButtonsAndTimersReachEveryOperationByName) {
  openRace();
  for (const char* name : {"SetPattrens", "SetNames", "SetEnemiesPositions", "OffScripts",
                           "SetCurrentPostion", "ProgressBar", "CompleteStage", "Restart", "Skip"})
    EXPECT_NE(gm().typeInfo().method(name), nullptr) << name;
  // The argument kind matters as well: the start control passes a bool to this method.
  EXPECT_EQ(gm().typeInfo().method("OffScripts")->takes, platform::MethodInfo::Takes::Bool);
  for (const char* name : {"TotalPlayer",
                           "FinishLine",
                           "FinishLineBuildings",
                           "canvas",
                           "GamePanel",
                           "EndPanel",
                           "WinPanel",
                           "LosePanel",
                           "PatternPosition",
                           "Enemies",
                           "ChasedEnemy",
                           "WinInstantLootButton",
                           "WinLootButton",
                           "WinChestBox",
                           "WinContinueButton",
                           "RatePanel",
                           "playeButton",
                           "CompleteGame",
                           "distance",
                           "tempdistance",
                           "PlayerPositiontext",
                           "FinatPositionText",
                           "FinalThText",
                           "FinalPlaceText",
                           "StageText",
                           "CompletepanelStageText",
                           "ProgressImage",
                           "completeparticle",
                           "Patterns",
                           "Keys",
                           "coinstext",
                           "Playerindex",
                           "names",
                           "enemies",
                           "player",
                           "TotalDistance",
                           "pattern",
                           "pattern1",
                           "PositionsLost",
                           "LastPattern",
                           "LostLevel",
                           "patternNum"})
    EXPECT_NE(gm().typeInfo().field(name), nullptr) << name;
  EXPECT_TRUE(logLines("No method").empty());
}

}  // namespace
}  // namespace race_test
