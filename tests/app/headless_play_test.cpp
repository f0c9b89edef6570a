/*
 * Plays races without a window and checks the exit status, the printed lines and the save
 * afterwards. One group runs the shipped scenes through a game session, a second builds small
 * scenes by hand to reach the early exits and errors, and a last test runs the whole program
 * several times on data folders. The game manager keeps static race state that outlives a single
 * run, so the tests that race reset it between runs.
 */
#include "apps/headless_play.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app_test_support.h"
#include "apps/game_session.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progress/saved_progress.h"
#include "race/game_manager.h"
#include "support/engine_fixture.h"

namespace {

using platform::Engine;

// What one play leaves behind: its exit status and the text of both streams.
struct Played {
  int status;
  std::string out, err;
  std::vector<std::string> lines() const { return splitLines(out); }
};

// Seed 9 is fixed here, which is why the expected output says "seed 9". The limit is in seconds of
// game time, not of real time.
Played play(Engine& engine, double raceLimit = app::RaceRun::kTimeLimit) {
  std::ostringstream out, err;
  int status = app::HeadlessPlay(engine, 9, raceLimit).run(out, err);
  return {status, out.str(), err.str()};
}

// The shipped scenes from the loading screen on, on an in-memory save at `stage` (0: empty).
class HeadlessRaceTest : public ::testing::Test {
 protected:
  // The member session is already built when this body runs, but no scene is open yet: playStage
  // opens the first one. Resetting again in the destructor keeps this race out of the next test.
  explicit HeadlessRaceTest() { game::GameManager::ResetRaceStatics(); }
  ~HeadlessRaceTest() override { game::GameManager::ResetRaceStatics(); }
  Played playStage(int stage, double raceLimit = app::RaceRun::kTimeLimit) {
    // The stage is stored before the first scene opens, so the game finds it in the save from its
    // first frame. With 0 nothing is written and the game starts at stage 1.
    if (stage) game::setLevelNo(session.prefs(), stage);
    session.openFirstScene();
    return play(session.engine(), raceLimit);
  }
  app::GameSession session{ROOFTOP_TEST_ASSETS, 9, platform::AdPolicy::Complete};
};

TEST_F(HeadlessRaceTest, FreshSaveWinsStageOneWithStandingsLinesAndASummary) {
  Played r = playStage(0);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = r.lines();
  ASSERT_GE(lines.size(), 4u) << r.out;
  EXPECT_EQ(lines.front(), "stage 1, seed 9");
  EXPECT_EQ(lines[1], "place 1 ST  progress 0%") << "the first pass ranks the start positions";
  const std::regex standing(R"(place 1 ST  progress (\d+)%)");
  int last = -1;
  // Skips the stage line at the front and the summary at the back. Starting last at -1 lets the
  // first line, 0%, count as a change.
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, standing)) << lines[i];
    EXPECT_NE(std::stoi(m[1]), last) << "a line only when the standings change";
    last = std::stoi(m[1]);
  }
  EXPECT_GT(last, 50);
  EXPECT_TRUE(
      std::regex_match(lines.back(), std::regex(R"(stage 1: WIN, place 1 ST, \d+\.\d\d s)")))
      << lines.back();
  EXPECT_EQ(game::levelNo(session.prefs()), 2) << "the win is saved: the next run plays stage 2";
}

TEST_F(HeadlessRaceTest, ARaceThatDoesNotEndWithinTheLimitFailsWithItsStanding) {
  Played r = playStage(3, 4);
  EXPECT_EQ(r.status, 1);
  const std::string summary = r.lines().back();
  EXPECT_TRUE(std::regex_match(
      summary,
      std::regex(
          R"(stage 3: race did not finish within 4\.00 s of game time \(place \d+ (ST|ND|RD|TH), progress \d+%\))")))
      << summary;
  EXPECT_NEAR(session.engine().time().time(), 2 + 4, 0.1) << "the loading screen, then the limit";
  // A race cut off by the limit counts as neither won nor lost, so the saved stage stays at 3.
  EXPECT_EQ(game::levelNo(session.prefs()), 3);
}

// A save at stage 101 is a normal end with status 0: the stage line is still printed, but no
// standings follow.
TEST_F(HeadlessRaceTest, EveryStageDoneHasNoRaceToPlay) {
  Played r = playStage(101);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "stage 101, seed 9\nstage 101: every stage is done; there is no race to play\n");
}

class HeadlessPlayTest : public EngineFixture {};

TEST_F(HeadlessPlayTest, TheGameQuittingBeforeTheRaceEndsThePlayAtOnce) {
  engine().openScene("Loading", [](Engine& e) { e.createObject("Spinner"); });
  // The quit is asked for before play starts, so it must be noticed before the first frame: the
  // frame count stays 0 and the status is 0, not an error.
  engine().quit();
  Played r = play(engine());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(engine().time().frameCount(), 0);
  EXPECT_EQ(r.out, "the game quit before the race\n");
}

TEST_F(HeadlessPlayTest, ARaceSceneThatNeverOpensIsAnErrorAfterAMinute) {
  engine().openScene("Loading", [](Engine& e) { e.createObject("Spinner"); });
  Played r = play(engine());
  EXPECT_EQ(r.status, 1);
  // The wait is counted in game time: 60 s at 60 frames a second makes 3600 frames.
  EXPECT_EQ(engine().time().frameCount(), 3600);
  EXPECT_EQ(r.err,
            "rooftop: the scene \"Main\" did not open within 60 s; the open scene is "
            "\"Loading\"\n");
  EXPECT_TRUE(r.out.empty());
}

TEST_F(HeadlessPlayTest, ARaceSceneWithoutItsPlayControlIsNamed) {
  // The scene has the manager, both panels and the readouts, so the button is what the error
  // reports. The odd spelling "playeButton" is the object's real name and must match.
  engine().openScene("Main", [](Engine& e) {
    e.createObject("GameManager").addComponent<game::GameManager>();
    e.createObject("EndPanel").setActive(false);
    e.createObject("WinPanel");
    e.createObject("PlayerPositiontext").addComponent<platform::Text>();
    e.createObject("ProgressImage").addComponent<platform::Image>();
  });
  Played r = play(engine());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "rooftop: cannot start the race: no object \"playeButton\" in the scene \"Main\"\n");
}

// The program itself, as a user runs it twice on one data folder and once more elsewhere.
TEST(HeadlessProgram, SameSeedSameRaceAndTheNextRunPlaysTheSavedStage) {
  TempFolder home;
  const std::string first = home / "first", second = home / "second";
  // Both folders get stage 3 through a scripted run first, so the two races start from equal saves
  // and only the folder differs.
  for (const std::string& dir : {first, second}) {
    ProgramRun set = runInProcess({"--headless", "--data-dir", dir, "--script", "-"},
                                  "prefs set LevelNo int 3\nquit\n");
    ASSERT_EQ(set.status, 0) << set.err;
  }
  // All these runs share one process and so the same statics. Without a reset before each race,
  // the second could start from what the first left and the outputs would differ.
  game::GameManager::ResetRaceStatics();
  ProgramRun a = runInProcess({"--headless", "--seed", "21", "--data-dir", first});
  game::GameManager::ResetRaceStatics();
  ProgramRun b = runInProcess({"--headless", "--seed", "21", "--data-dir", second});
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.outLines().front(), "stage 3, seed 21");
  EXPECT_EQ(a.out, b.out) << "places and game time to the step";
  const std::string summary = a.outLines().back();
  std::smatch m;
  ASSERT_TRUE(std::regex_match(
      summary, m, std::regex(R"(stage 3: (WIN|LOSS), place (\d+) (ST|ND|RD|TH), \d+\.\d\d s)")))
      << summary;
  // The outcome and the place must agree: WIN goes with place 1, LOSS with a later place.
  EXPECT_EQ(m[1] == "WIN", m[2] == "1");

  // The next run on the same folder plays what the save holds now: stage 4 after a win, the
  // same stage again after a loss.
  game::GameManager::ResetRaceStatics();
  ProgramRun next =
      runInProcess({"--headless", "--seed", "21", "--data-dir", first, "--ads", "close"});
  game::GameManager::ResetRaceStatics();
  // Only the stage this run starts on matters here, so a race that fails with status 1 is accepted
  // too.
  ASSERT_LE(next.status, 1) << next.err;
  EXPECT_EQ(next.outLines().front(), m[1] == "WIN" ? "stage 4, seed 21" : "stage 3, seed 21");
}

}  // namespace
