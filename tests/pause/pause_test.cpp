// The player's pause on the race scene as shipped: what it holds, when it is offered, and that
// a paused race ends exactly as the same race without pauses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pause/pause_menu.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "race/game_manager.h"
#include "rivals/enemy.h"
#include "runner/player.h"
#include "support/shipped_race.h"

namespace {

using platform::SceneObject;

constexpr int kMinute = 60 * 60;  // frames of a minute at the headless pace

// Pauses and stays paused for `n` frames. A lost focus is seen in a frame of the race,
// which pauses as it ends; the button pauses before the next frame. Returns the frames of the
// race run on the way (0 or 1).
int pauseFor(Race& race, int n, bool byFocus) {
  int raced = 0;
  if (byFocus) {
    race.engine->input().loseFocus();
    race.engine->frame();
    raced = 1;
  } else {
    EXPECT_TRUE(race.press("PauseButton"));
  }
  race.frames(n);
  return raced;
}

game::PauseMenu& menu(Race& race) {
  return *race.engine->findObjectOfType<game::PauseMenu>();
}

// What a race ended with: every runner where it stood, the clock, the places and the save.
struct Outcome {
  double gameTime = 0;
  int place = 0;
  std::vector<float> positions;
  std::vector<std::string> labels;
  int levelNo = 0, keys = 0;

  static Outcome of(Race& race) {
    Outcome o;
    auto& e = *race.engine;
    o.gameTime = e.time().time();
    auto* gm = e.findObjectOfType<game::GameManager>();
    o.place = gm->Playerindex;
    for (auto* p : e.findObjectsOfTypeIncludingInactive<game::Player>())
      for (float v : {p->object().position().x, p->object().position().y, p->object().position().z})
        o.positions.push_back(v);
    for (auto* r : e.findObjectsOfTypeIncludingInactive<game::Enemy>())
      for (float v : {r->object().position().x, r->object().position().y, r->object().position().z})
        o.positions.push_back(v);
    // The camera rig too: the end of the race keeps the rig's own depth.
    if (SceneObject* rig = e.find("CameraRig"))
      for (float v : {rig->position().x, rig->position().y, rig->position().z})
        o.positions.push_back(v);
    for (auto* t :
         {gm->FinatPositionText.get(), gm->FinalThText.get(), gm->PlayerPositiontext.get()})
      o.labels.push_back(t ? t->text : "");
    o.levelNo = race.prefs->getInt("LevelNo");
    o.keys = race.prefs->getInt("Keys");
    return o;
  }
};

void expectSame(const Outcome& a, const Outcome& b) {
  EXPECT_EQ(a.gameTime, b.gameTime);
  EXPECT_EQ(a.place, b.place);
  EXPECT_EQ(a.positions, b.positions);  // bit for bit
  EXPECT_EQ(a.labels, b.labels);
  EXPECT_EQ(a.levelNo, b.levelNo);
  EXPECT_EQ(a.keys, b.keys);
}

TEST(Pause, ARacePausedForAMinuteAtSeveralMomentsEndsAsTheSameRaceWithout) {
  Outcome plain;
  int raceFrames = 0;
  {
    Race race(5);
    ASSERT_TRUE(race.press("playeButton"));
    raceFrames = race.runToEnd();
    ASSERT_TRUE(race.ended()) << "the race did not end";
    plain = Outcome::of(race);
  }
  ASSERT_GT(raceFrames, 600);

  Race race(5);
  ASSERT_TRUE(race.press("playeButton"));
  // At once, early, in the middle, and two frames before the finish; by the
  // button and by a lost focus; each for a minute of frames.
  const std::vector<int> moments = {0, 37, raceFrames / 2, raceFrames - 2};
  int at = 0;
  for (size_t i = 0; i < moments.size(); ++i) {
    race.frames(moments[i] - at);
    at = moments[i];
    const bool byFocus = i % 2 == 1;
    const double clock = race.engine->time().time() + (byFocus ? 1.0 / 60 : 0);
    at += pauseFor(race, kMinute, byFocus);
    EXPECT_TRUE(race.engine->paused());
    EXPECT_TRUE(race.shown("Canvas/PausePanel"));
    EXPECT_NEAR(race.engine->time().time(), clock, 1e-9) << "game time moved while paused";
    ASSERT_TRUE(race.press("ResumeButton"));
    EXPECT_FALSE(race.shown("Canvas/PausePanel"));
  }
  race.runToEnd();
  ASSERT_TRUE(race.ended());
  expectSame(Outcome::of(race), plain);
}

TEST(Pause, HoldsTimersSequencesAndTheTimeScaleTheGameSet) {
  Race race(5);
  ASSERT_TRUE(race.press("playeButton"));
  race.frames(30);
  auto& scheduler = race.engine->scheduler();
  const size_t pending = scheduler.pendingCalls();
  auto* gm = race.engine->findObjectOfType<game::GameManager>();
  const std::string place = gm->PlayerPositiontext->text;
  // A pause at the time scale 0 holds as any other, and leaves the 0.
  race.engine->time().setTimeScale(0);
  const double clock = race.engine->time().time();
  ASSERT_TRUE(race.press("PauseButton"));
  race.frames(60);
  EXPECT_TRUE(race.shown("Canvas/PausePanel"));
  ASSERT_TRUE(race.press("ResumeButton"));
  EXPECT_EQ(race.engine->time().timeScale(), 0);
  race.frames(60);
  EXPECT_EQ(race.engine->time().time(), clock);
  // A time scale the game set stays set: the pause keeps its own flag.
  race.engine->time().setTimeScale(0.5f);
  ASSERT_TRUE(race.press("PauseButton"));
  race.frames(kMinute);
  EXPECT_EQ(race.engine->time().timeScale(), 0.5f);
  EXPECT_EQ(scheduler.pendingCalls(), pending);
  EXPECT_TRUE(scheduler.isInvoking(*gm, "SetCurrentPostion"));
  EXPECT_TRUE(scheduler.isInvoking(*gm, "ProgressBar"));
  EXPECT_EQ(gm->PlayerPositiontext->text, place);
  // What the game sets while paused (a control calling it) is what holds after the resume.
  race.engine->time().setTimeScale(0);
  ASSERT_TRUE(race.press("ResumeButton"));
  EXPECT_EQ(race.engine->time().timeScale(), 0);
}

TEST(Pause, IsOfferedOnlyWhileARaceIsOn) {
  Race race(3);
  // On the start line: no pause button, and a lost focus does nothing.
  EXPECT_FALSE(race.shown("Canvas/GamePanel/PauseButton"));
  race.engine->input().loseFocus();
  race.frames(2);
  EXPECT_FALSE(race.engine->paused());

  ASSERT_TRUE(race.press("playeButton"));
  race.frames(1);
  EXPECT_TRUE(race.shown("Canvas/GamePanel/PauseButton"));

  // A double press: the first pauses, the second finds the button covered by the card (and
  // Pause itself does nothing the second time); one resume goes on.
  menu(race).Pause();
  menu(race).Pause();
  race.engine->input().loseFocus();
  race.frames(3);
  EXPECT_TRUE(race.engine->paused());
  menu(race).Resume();
  menu(race).Resume();
  EXPECT_FALSE(race.engine->paused());
  race.frames(1);
  EXPECT_FALSE(race.engine->paused());

  // At the finish line the end panel waits for the player: the game panel with its pause
  // button is gone, and neither the button nor a lost focus pauses.
  race.runToEnd();
  ASSERT_TRUE(race.ended());
  EXPECT_FALSE(race.shown("Canvas/GamePanel/PauseButton"));
  EXPECT_FALSE(race.press("PauseButton"));
  menu(race).Pause();
  race.engine->input().loseFocus();
  race.frames(2);
  EXPECT_FALSE(race.engine->paused());
  EXPECT_FALSE(race.shown("Canvas/PausePanel"));
}

TEST(Pause, AFocusLostInTheFrameThatCrossesTheFinishLineLeavesTheEndPanelAlone) {
  int raceFrames = 0;
  {
    Race race(5);
    ASSERT_TRUE(race.press("playeButton"));
    raceFrames = race.runToEnd();
    ASSERT_TRUE(race.ended());
  }
  Race race(5);
  ASSERT_TRUE(race.press("playeButton"));
  race.frames(raceFrames - 1);
  ASSERT_FALSE(race.ended());
  race.engine->input().loseFocus();
  race.frames(1);
  ASSERT_TRUE(race.ended());
  race.frames(2);
  EXPECT_FALSE(race.engine->paused());
  EXPECT_FALSE(race.shown("Canvas/PausePanel"));
}

TEST(Pause, DoesNothingOnTheRewardScreen) {
  Race race(3);
  race.prefs->setInt("Keys", 2);
  ASSERT_TRUE(race.press("playeButton"));
  race.runToEnd();
  ASSERT_TRUE(race.ended());
  ASSERT_TRUE(race.press("WinLootButton"));
  race.frames(2);
  ASSERT_TRUE(race.shown("Canvas/subShopPanel"));
  race.engine->input().loseFocus();
  race.frames(2);
  menu(race).Pause();
  EXPECT_FALSE(race.engine->paused());
  EXPECT_EQ(race.engine->time().timeScale(), 1) << "the reward screen's own time scale";
}

TEST(Pause, RestartStageRunsTheSameCourseAgainUnpaused) {
  Race race(5);
  const std::vector<int> course = game::GameManager::patternNum;
  ASSERT_FALSE(course.empty());
  ASSERT_TRUE(race.press("playeButton"));
  race.frames(120);
  ASSERT_TRUE(race.press("PauseButton"));
  ASSERT_TRUE(race.press("RestartStageButton"));
  race.frames(1);
  EXPECT_FALSE(race.engine->paused());
  EXPECT_TRUE(race.shown("Canvas/GamePanel/playeButton")) << "a fresh start line";
  EXPECT_FALSE(race.shown("Canvas/PausePanel"));
  EXPECT_EQ(game::GameManager::patternNum, course);
  EXPECT_EQ(race.prefs->getInt("LevelNo"), 5);
}

}  // namespace
