// Best times and places on the race scene as shipped: timed from the play button to the finish
// line, kept with the win, shown on the end panel and in the start line's records list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "progress/saved_progress.h"
#include "race/game_manager.h"
#include "records/race_records.h"
#include "support/shipped_race.h"

namespace {

using Record = platform::Preferences::StageRecord;

// The scene must hold a RaceRecords, since the pointer found is dereferenced as it is.
game::RaceRecords& records(Race& race) {
  return *race.engine->findObjectOfType<game::RaceRecords>();
}
// A missing object or Text yields a message naming the path instead of an empty string, so a
// comparison with "" passes only when the label exists and is blank.
std::string label(Race& race, const std::string& path) {
  platform::SceneObject* o = race.find(path);
  auto* t = o ? o->getComponent<platform::Text>() : nullptr;
  return t ? t->text : "(no label at " + path + ")";
}
int place(Race& race) {
  return race.engine->findObjectOfType<game::GameManager>()->Playerindex;
}

TEST(RaceRecords, TheFirstFinishSetsTheStagesRecordAndSaysSo) {
  Race race(3);
  ASSERT_TRUE(race.press("playeButton"));
  // Read after the press and before the race runs, so the difference taken at the end spans the
  // same stretch as raceTime().
  const double start = race.engine->time().time();
  race.runToEnd();
  ASSERT_TRUE(race.ended());
  const double time = records(race).raceTime();
  // To the physics step: the frames' game time brackets it within one frame.
  EXPECT_NEAR(time, race.engine->time().time() - start, 1.0 / 60 + 1e-9);
  EXPECT_EQ(race.prefs->record(3), (Record{time, place(race)}));
  EXPECT_EQ(label(race, "Canvas/EndPanel/RaceTimeText"), game::RaceRecords::seconds(time));
  EXPECT_EQ(label(race, "Canvas/EndPanel/BestText"), "new best!");
  // Walks the keys present after a finish, so a value newly saved under a key absent from
  // kSavedProgressKeys fails here by name.
  for (const std::string& key : race.prefs->keys())
    EXPECT_NE(std::find(game::kSavedProgressKeys.begin(), game::kSavedProgressKeys.end(), key),
              game::kSavedProgressKeys.end())
        << "a key that is not the saved progress's: " << key;
}

TEST(RaceRecords, ASlowerRaceKeepsTheBestTimeAndShowsItAndTheBestPlaceIsTheLowest) {
  Race race(3);
  // One second is out of a run's reach while ninth place is easy to beat, so the two halves of the
  // record must part: the time stays 1.0 and the place is replaced.
  race.prefs->setRecord(3, {1.0, 9});
  ASSERT_TRUE(race.press("playeButton"));
  race.runToEnd();
  ASSERT_TRUE(race.ended());
  // Without a place better than the seeded 9, the next check could not tell an updated place from
  // one left alone.
  ASSERT_LT(place(race), 9);
  EXPECT_EQ(race.prefs->record(3), (Record{1.0, place(race)}));
  EXPECT_EQ(label(race, "Canvas/EndPanel/BestText"), "best 1.00 s");
  EXPECT_FALSE(records(race).newBest());
}

TEST(RaceRecords, AWinSavesItsRecordInTheSameCommitAsTheNextStageAndTheKey) {
  Race race(1);  // no rivals: every finish wins
  struct Seen {
    int levelNo, keys;
    bool record;
  };
  std::vector<Seen> commits;
  auto& prefs = *race.prefs;
  // The values are read inside the listener, at the moment of each commit. Read after the race
  // they would show only the final state, not whether the record came with the stage and the key.
  prefs.setCommitListener([&] {
    commits.push_back({prefs.getInt("LevelNo"), prefs.getInt("Keys"), prefs.record(1).has_value()});
  });
  ASSERT_TRUE(race.press("playeButton"));
  race.runToEnd();
  ASSERT_TRUE(race.ended());
  ASSERT_EQ(place(race), 1);
  ASSERT_EQ(commits.size(), 1u) << "one commit for the whole win";
  EXPECT_EQ(commits[0].levelNo, 2);
  EXPECT_EQ(commits[0].keys, 1);
  EXPECT_TRUE(commits[0].record);
}

TEST(RaceRecords, AFinishWithoutAStartTimesNothing) {
  Race race(3);
  // Calls the finish directly, with no press of the play button, so there is no start to time
  // from.
  race.engine->findObjectOfType<game::GameManager>()->CompleteStage();
  EXPECT_TRUE(race.prefs->records().empty());
  EXPECT_EQ(label(race, "Canvas/EndPanel/BestText"), "");
}

TEST(RaceRecords, TheListShowsTheHighestStagesFirstOnItsRows) {
  Race race(3);
  ASSERT_TRUE(race.press("RecordsButton"));
  EXPECT_TRUE(race.shown("Canvas/RecordsPanel"));
  EXPECT_TRUE(race.shown("Canvas/RecordsPanel/Card/EmptyText"));
  EXPECT_FALSE(race.shown("Canvas/RecordsPanel/Card/Rows/Row0"));
  ASSERT_TRUE(race.press("Canvas/RecordsPanel/Card/CloseButton"));
  EXPECT_FALSE(race.shown("Canvas/RecordsPanel"));

  // Stage n gets 20 + n seconds and place n, so each label on a row reveals which stage filled it:
  // stage 10 reads 30.00 s and 10 TH.
  for (int stage = 1; stage <= 10; ++stage) race.prefs->setRecord(stage, {20.0 + stage, stage});
  ASSERT_TRUE(race.press("RecordsButton"));
  const auto& rows = records(race).Rows;
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_FALSE(race.shown("Canvas/RecordsPanel/Card/EmptyText"));
  const std::string row0 = "Canvas/RecordsPanel/Card/Rows/Row0/";
  EXPECT_EQ(label(race, row0 + "Stage"), "STAGE 10");
  EXPECT_EQ(label(race, row0 + "Time"), "30.00 s");
  EXPECT_EQ(label(race, row0 + "Place"), "10 TH");
  // Ten records meet eight rows: row 0 holds stage 10, row 7 holds stage 10 - 7 = 3, and stages 1
  // and 2 drop off the list.
  EXPECT_EQ(label(race, "Canvas/RecordsPanel/Card/Rows/Row7/Stage"), "STAGE 3");
  EXPECT_EQ(label(race, "Canvas/RecordsPanel/Card/Rows/Row7/Place"), "3 RD");
  for (const auto& row : rows) EXPECT_TRUE(row->activeInHierarchy());

  // The play button takes the list's button away with the shop's.
  ASSERT_TRUE(race.press("Canvas/RecordsPanel/Card/CloseButton"));
  ASSERT_TRUE(race.press("playeButton"));
  EXPECT_FALSE(race.shown("Canvas/GamePanel/RecordsButton"));
}

}  // namespace
