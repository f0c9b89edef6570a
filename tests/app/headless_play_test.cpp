#include "apps/headless_play.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/engine_fixture.h"

namespace {

using platform::Engine;

class HeadlessPlayTest : public EngineFixture {
 protected:
  struct Result {
    int status;
    std::string out, err;
  };
  Result play() {
    std::ostringstream out, err;
    int status = app::HeadlessPlay(engine(), 9).run(out, err);
    return {status, out.str(), err.str()};
  }
};

TEST_F(HeadlessPlayTest, PlaysTenSecondsOfTheRaceSceneThenSummarises) {
  engine().openScene("Main", [](Engine& e) { e.createObject("Track"); });
  Result r = play();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(engine().time().frameCount(), 600);
  EXPECT_EQ(r.out,
            "headless run: play time over; scene \"Main\" (build index -1), 10.00 s of game time "
            "in \"Main\", 600 frames; seed 9\n");
}

TEST_F(HeadlessPlayTest, StoppedGameTimeCannotHoldTheRunForever) {
  engine().openScene("Main", [](Engine& e) { e.createObject("Track"); });
  engine().time().setTimeScale(0);
  Result r = play();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(engine().time().frameCount(), 600) << "ten seconds of frames at the most";
  EXPECT_NE(r.out.find("0.00 s of game time"), std::string::npos) << r.out;
}

TEST_F(HeadlessPlayTest, TheGameQuittingEndsThePlayAtOnce) {
  engine().openScene("Main", [](Engine& e) { e.createObject("Track"); });
  engine().quit();
  Result r = play();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(engine().time().frameCount(), 0);
  EXPECT_NE(r.out.find("the game quit"), std::string::npos) << r.out;
}

TEST_F(HeadlessPlayTest, ARaceSceneThatNeverOpensIsAnErrorAfterAMinute) {
  engine().openScene("Loading", [](Engine& e) { e.createObject("Spinner"); });
  Result r = play();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(engine().time().frameCount(), 3600);
  EXPECT_EQ(r.err,
            "rooftop: the scene \"Main\" did not open within 60 s; the open scene is "
            "\"Loading\"\n");
  EXPECT_TRUE(r.out.empty());
}

}  // namespace
