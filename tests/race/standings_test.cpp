// The standings pass, the chased rivals' start places and the progress bar.
#include "progress/saved_progress.h"
#include "race_fixture.h"

namespace race_test {
namespace {

using platform::Vec3;

// Lets a test place runners by their offset from the finish line and run one pass on demand,
// without waiting for the repeating timers.
class Standings : public RaceFixture {
 protected:
  // Goes through the type information by name. A failed ASSERT_NE returns from this helper alone,
  // not from the calling test.
  void call(const char* method) {
    const platform::MethodInfo* m = gm().typeInfo().method(method);
    ASSERT_NE(m, nullptr) << method;
    m->call(gm(), platform::MethodArg::none());
  }
  // Puts a runner at `offset` from the finish line.
  void place(const Runner& r, Vec3 offset) { r.root->setPosition(finishLine->position() + offset); }
  std::string playerLabel() { return text(gm().PlayerPositiontext).text; }
};

// The hidden rivals are not ranked, so their labels stay empty while the player is the single
// entry in TotalPlayer. Two seconds leave time for repeated passes.
TEST_F(Standings, AtStagesOneAndTwoThePlayerRacesAloneInFirstPlace) {
  for (int stage : {1, 2}) {
    game::setLevelNo(prefs(), stage);
    openRace(SceneOptions().withRivals(3));
    engine().runSeconds(2);
    EXPECT_EQ(playerLabel(), "1 ST") << "stage " << stage;
    EXPECT_EQ(gm().Playerindex, 1);
    EXPECT_TRUE(player.leader->activeSelf());
    EXPECT_EQ(gm().TotalPlayer.size(), 1u);
    for (auto& r : rivals) EXPECT_EQ(r.rank->text, "");
  }
}

// A place is PositionsLost plus the rank among those still running. With 9 finished, the rival
// nearest the line is 10th and the player 11th. ST, ND and RD belong to the exact places 1, 2 and
// 3, so 21 and 22 take TH.
TEST_F(Standings, PlacesCountOnFromTheRivalsAlreadyFinishedWithTheirSuffix) {
  struct Case {
    int rivalPlace;
    const char* rival;
    const char* player;
  };
  const Case cases[] = {{1, "1 ST", "2 ND"},    {2, "2 ND", "3 RD"},    {3, "3 RD", "4 TH"},
                        {10, "10 TH", "11 TH"}, {11, "11 TH", "12 TH"}, {12, "12 TH", "13 TH"},
                        {13, "13 TH", "14 TH"}, {21, "21 TH", "22 TH"}, {22, "22 TH", "23 TH"}};
  game::setLevelNo(prefs(), 3);
  openRace(SceneOptions().withRivals(1));
  place(rivals[0], {0, 0, -5});
  place(player, {0, 0, -9});
  for (const Case& c : cases) {
    game::GameManager::PositionsLost = c.rivalPlace - 1;
    call("SetCurrentPostion");
    EXPECT_EQ(rivals[0].rank->text, c.rival);
    EXPECT_EQ(playerLabel(), c.player);
    EXPECT_EQ(gm().Playerindex, c.rivalPlace + 1);
    // The leader mark follows the overall place: being first of those still running is not enough
    // once somebody has finished.
    EXPECT_EQ(rivals[0].leader->activeSelf(), c.rivalPlace == 1) << c.rival;
    EXPECT_FALSE(player.leader->activeSelf());
  }
}

TEST_F(Standings, AFinishedRivalDropsOutAndTheRestArePlacedBehindIt) {
  game::setLevelNo(prefs(), 4);
  openRace(SceneOptions().withRivals(3));
  place(rivals[0], {0, 0, -1});
  place(rivals[1], {0, 0, -4});
  place(player, {0, 0, -6});
  place(rivals[2], {0, 0, -8});
  call("SetCurrentPostion");
  ASSERT_EQ(rivals[0].rank->text, "1 ST");

  // What a rival does on crossing the line: count itself, then remove its runner component.
  game::GameManager::PositionsLost += 1;
  engine().destroy(*rivals[0].component);
  // Runs a frame between the removal and the next pass, which collects the runners again.
  frames(1);
  call("SetCurrentPostion");
  EXPECT_EQ(gm().TotalPlayer.size(), 3u);
  EXPECT_EQ(rivals[1].rank->text, "2 ND");
  EXPECT_EQ(playerLabel(), "3 RD");
  EXPECT_EQ(rivals[2].rank->text, "4 TH");
  EXPECT_FALSE(rivals[1].leader->activeSelf());
  EXPECT_FALSE(player.leader->activeSelf());
  EXPECT_FALSE(rivals[2].leader->activeSelf());
  // No longer ranked: it keeps what its last pass gave it.
  EXPECT_EQ(rivals[0].rank->text, "1 ST");
  EXPECT_TRUE(rivals[0].leader->activeSelf());
}

// Offsets built on 3-4-5 triangles give distances of exactly 5, a true tie. A pass that looked
// runners up by their distance could hand one runner several places and others none; here the tied
// ones take places 2, 3 and 4.
TEST_F(Standings, RunnersAtExactlyTheSameDistanceArePlacedInSearchOrderEachOnce) {
  game::setLevelNo(prefs(), 3);
  openRace(SceneOptions().withRivals(3));
  // All three at exactly 5 from the finish; the player is last in the search order.
  place(player, {-3, 0, -4});
  place(rivals[1], {4, 0, -3});
  place(rivals[0], {3, 0, -4});
  place(rivals[2], {0, 0, -2});  // nearest of all
  call("SetCurrentPostion");
  EXPECT_EQ(rivals[2].rank->text, "1 ST");
  EXPECT_EQ(rivals[0].rank->text, "2 ND");
  EXPECT_EQ(rivals[1].rank->text, "3 RD");
  EXPECT_EQ(playerLabel(), "4 TH");
  EXPECT_EQ(gm().Playerindex, 4);
}

TEST_F(Standings, ChasedRivalsTakeTheirBlocksFromStageThreeAndAreRankedFromTheNextPass) {
  game::setLevelNo(prefs(), 3);
  openRace(SceneOptions().withRivals(0).withChased(2));
  // Past the placement at a tenth of a second but before the next standings pass, so the rivals
  // are visible and still have no rank text.
  engine().runSeconds(0.2);
  for (size_t i = 0; i < 2; ++i) {
    const platform::SceneObject* spot = blocksGroup->child(static_cast<int>(i))->child(0);
    Vec3 expected = spot->position();
    // A chased rival starts 2 below the first child of the block with its own index.
    expected.y -= 2;
    EXPECT_EQ(chased[i].root->position(), expected) << i;
    EXPECT_TRUE(chased[i].root->activeSelf()) << i;
    EXPECT_EQ(chased[i].rank->text, "") << "not yet ranked";
  }
  engine().runSeconds(1);
  EXPECT_EQ(gm().TotalPlayer.size(), 3u);
  EXPECT_FALSE(chased[0].rank->text.empty());
  EXPECT_FALSE(chased[1].rank->text.empty());
}

// Skipping the placement at this stage is normal and must not be reported as a content error.
TEST_F(Standings, AtStageTwoChasedRivalsAreNeitherPlacedNorShown) {
  game::setLevelNo(prefs(), 2);
  openRace(SceneOptions().withRivals(0).withChased(2));
  const Vec3 before = chased[0].root->position();
  engine().runSeconds(0.5);
  EXPECT_FALSE(chased[0].root->activeSelf());
  EXPECT_EQ(chased[0].root->position(), before);
  EXPECT_TRUE(logLines("Content error:").empty());
}

// Blocks are matched by index, so with three rivals and two blocks only the third goes without.
// TotalPlayer then holds the player and the two placed rivals.
TEST_F(Standings, AChasedRivalWithoutABlockStaysHiddenAndIsReported) {
  game::setLevelNo(prefs(), 5);
  openRace(SceneOptions().withRivals(0).withChased(3).withBlocks(2));
  engine().runSeconds(0.2);
  EXPECT_TRUE(chased[0].root->activeSelf());
  EXPECT_TRUE(chased[1].root->activeSelf());
  EXPECT_FALSE(chased[2].root->activeSelf());
  auto errors = logLines("Content error:");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"Chased2\""), std::string::npos) << errors[0];
  engine().runSeconds(1.5);  // the race goes on
  EXPECT_EQ(gm().TotalPlayer.size(), 3u);
}

// The fill is 1 minus the ground distance to the finish over TotalDistance, held within 0 and 1.
// At z 5 that is 1 - 5/10 = 0.5; at z -5 it would be -0.5 and becomes 0. Distance has no sign, so
// 4 past the line gives 0.6 and the bar falls back.
TEST_F(Standings, ProgressBarFillsAlongTheGroundPlaneAndStaysWithinZeroAndOne) {
  game::setLevelNo(prefs(), 1);  // one segment: the finish is 10 ahead of the player's start
  openRace(SceneOptions().withRivals(0));
  ASSERT_FLOAT_EQ(gm().TotalDistance, 10);
  EXPECT_FLOAT_EQ(gm().ProgressImage->fillAmount, 0);

  struct Case {
    Vec3 at;
    float fill;
  };
  for (Case c : {Case{{0, 7, 5}, 0.5f},      // halfway; height does not count
                 Case{{0, 0, -5}, 0},        // farther than at the start
                 Case{{0, 0, 10}, 1},        // on the line
                 Case{{0, 0, 14}, 0.6f}}) {  // past it, 4 beyond
    player.root->setPosition(c.at);
    call("ProgressBar");
    EXPECT_FLOAT_EQ(gm().ProgressImage->fillAmount, c.fill) << c.at.z;
  }

  // The repeating call fills it every half second of game time.
  player.root->setPosition({0, 0, 5});
  // Slightly over one period, so a repeat is due. The last case left the bar at 0.6, so reading
  // 0.5 shows that the timer filled it.
  engine().runSeconds(0.55);
  EXPECT_FLOAT_EQ(gm().ProgressImage->fillAmount, 0.5f);
}

}  // namespace
}  // namespace race_test
