// The local services: rewarded videos delivered in a later frame, analytics lines, the opener.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/backends/headless/headless_backend.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/runtime/engine_assembly.h"
#include "platform/runtime/local_services.h"
#include "platform/services/desktop_opener.h"
#include "platform/services/json_lines_analytics.h"
#include "platform/services/local_ad_service.h"
#include "platform/services/memory_analytics.h"
#include "platform/services/recording_opener.h"
#include "support/temp_path.h"

using platform::AdPolicy;
using platform::Engine;
using platform::LocalAdService;

namespace {

// Asks for videos and writes down what came back, and in which frame.
class AdViewer : public platform::Component {
  ROOFTOP_COMPONENT(AdViewer)
 public:
  struct Reply {
    bool completed;
    std::string advertiser;
    // The engine's frame count when the callback ran, so tests can compare it with the frame of
    // the request.
    long frame;
  };
  std::vector<Reply> replies;
  // True only while showRewardedVideo is on the stack. A callback that sees it set was run from
  // within the request, which the service must not do.
  bool insideAsk = false;
  // Never reset, so one early callback anywhere in a test stays visible at its end.
  bool calledInsideAsk = false;
  // Good for one further request: the callback clears it before asking again, otherwise each reply
  // would ask for another video without end.
  bool askAgainOnReply = false;
  // Makes the next update ask once, to place a request in the middle of a frame.
  bool askInUpdate = false;

  void ask() {
    insideAsk = true;
    // The component is passed as the owner because the callback captures this. Once the owner is
    // destroyed the service must drop the callback, or it would run on a dead object.
    engine().ads().showRewardedVideo(*this, [this](bool completed, const std::string& advertiser) {
      if (insideAsk) calledInsideAsk = true;
      replies.push_back({completed, advertiser, engine().time().frameCount()});
      if (askAgainOnReply) {
        askAgainOnReply = false;
        ask();
      }
    });
    insideAsk = false;
  }
  void update() override {
    if (askInUpdate) {
      askInUpdate = false;
      // Taken before the request so that the reply's frame can be required to be strictly later.
      askedAt = engine().time().frameCount();
      ask();
    }
  }
  long askedAt = -1;
};

ROOFTOP_DEFINE_COMPONENT(AdViewer)
void AdViewer::describe(platform::Describe<AdViewer>&) {}

class Ads : public ::testing::Test {
 protected:
  void SetUp() override {
    // The service is built before the engine, whose log it writes to, so the two can only be
    // joined here.
    ads.setLog(&engine->log());
    engine->openScene(
        "Test", [&](Engine& e) { viewer = &e.createObject("Viewer").addComponent<AdViewer>(); });
  }
  long frameNow() const { return engine->time().frameCount(); }

  // Declaration order matters: the engine is given the backend and pointers to the preferences and
  // the ad service, so they must be built before it. Members are destroyed in reverse, so the
  // engine goes first.
  platform::HeadlessBackend backend;
  std::unique_ptr<platform::Preferences> prefs = platform::makeMemoryPreferences();
  LocalAdService ads;
  std::unique_ptr<Engine> engine = platform::makeEngine(
      backend, platform::EngineServices{prefs.get(), &ads, nullptr, nullptr}, ROOFTOP_TEST_ASSETS);
  AdViewer* viewer = nullptr;
};

TEST_F(Ads, RewardedCallbackNeverRunsInsideTheAskingCallButInALaterFrame) {
  // Asked between frames (a console press) and, once that video has closed, inside a frame's
  // update.
  viewer->ask();
  // The request has returned and no frame has run, so a reply here would have come from inside the
  // call.
  EXPECT_TRUE(viewer->replies.empty());
  const long between = frameNow();
  for (int i = 0; i < 2; ++i) engine->frame();
  ASSERT_EQ(viewer->replies.size(), 1u);
  viewer->askInUpdate = true;
  // The first of these frames runs the update that asks; the others leave time for the video to
  // close and the reply to arrive.
  for (int i = 0; i < 4; ++i) engine->frame();
  ASSERT_EQ(viewer->replies.size(), 2u);
  EXPECT_FALSE(viewer->calledInsideAsk);
  EXPECT_GT(viewer->replies[0].frame, between);
  EXPECT_GT(viewer->replies[1].frame, viewer->askedAt);
  EXPECT_EQ(viewer->replies[0].advertiser, "LocalAds");
  EXPECT_EQ(ads.rewardedDelivered(), 2);
}

// The second request is made while the first reply is being delivered. It must wait for a later
// frame, so the delivery may not also handle requests added during its own callbacks.
TEST_F(Ads, ACallbackMayAskForTheNextVideoWhichComesInAFrameAfterIt) {
  viewer->askAgainOnReply = true;
  viewer->ask();
  for (int i = 0; i < 6; ++i) engine->frame();
  ASSERT_EQ(viewer->replies.size(), 2u);
  EXPECT_GT(viewer->replies[1].frame, viewer->replies[0].frame);
}

// The second press is counted as refused and leaves nothing pending. Six more frames still bring
// only the first reply, and after that a new request is accepted again.
TEST_F(Ads, ASecondRequestWhileAVideoIsOpenStartsNothingAndIsNeverCalledBack) {
  viewer->ask();
  engine->frame();
  viewer->ask();  // a second press before the first video closed
  for (int i = 0; i < 6; ++i) engine->frame();
  EXPECT_EQ(viewer->replies.size(), 1u);
  EXPECT_EQ(ads.rewardedRefused(), 1);
  EXPECT_EQ(ads.pending(), 0u);
  viewer->ask();  // closed: the next request plays
  for (int i = 0; i < 3; ++i) engine->frame();
  EXPECT_EQ(viewer->replies.size(), 2u);
}

// The owner goes between request and reply. The video then counts as dropped and not as delivered,
// and nothing stays pending.
TEST_F(Ads, TheCallbackIsDroppedWhenItsOwnerIsGone) {
  viewer->ask();
  engine->destroy(*viewer);
  for (int i = 0; i < 4; ++i) engine->frame();
  EXPECT_EQ(ads.rewardedDropped(), 1);
  EXPECT_EQ(ads.rewardedDelivered(), 0);
  EXPECT_EQ(ads.pending(), 0u);
}

TEST_F(Ads, ThePolicyWhenTheVideoIsAskedForDecidesItsOutcome) {
  struct Case {
    AdPolicy policy;
    bool completed;
  };
  for (Case c : {Case{AdPolicy::Complete, true}, Case{AdPolicy::Close, false}}) {
    viewer->replies.clear();
    ads.setPolicy(c.policy);
    viewer->ask();
    // Switches to the opposite policy while the video is pending. The reply must follow the
    // earlier one: asked under Complete and then changed to Close, it still reports completed.
    ads.setPolicy(c.policy == AdPolicy::Complete ? AdPolicy::Close : AdPolicy::Complete);
    for (int i = 0; i < 3; ++i) engine->frame();
    ASSERT_EQ(viewer->replies.size(), 1u);
    EXPECT_EQ(viewer->replies[0].completed, c.completed);
  }
}

// A time scale of 0 stops game time, yet three frames are enough for the reply, so delivery cannot
// depend on scaled time. A paused game would otherwise wait for its reward forever.
TEST_F(Ads, VideosArriveWhileGameTimeStands) {
  engine->time().setTimeScale(0);
  viewer->ask();
  for (int i = 0; i < 3; ++i) engine->frame();
  EXPECT_EQ(viewer->replies.size(), 1u);
}

TEST_F(Ads, InterstitialsAreCountedAndLogged) {
  EXPECT_EQ(ads.policy(), AdPolicy::Complete);
  ads.initialize();
  // Discards what was logged so far, so the exact comparison below sees only the two interstitial
  // lines.
  engine->log().takeNew();
  ads.showInterstitial();
  ads.showInterstitial();
  EXPECT_TRUE(ads.initialized());
  EXPECT_EQ(ads.interstitialsShown(), 2);
  EXPECT_EQ(engine->log().takeNew(),
            (std::vector<std::string>{"Interstitial shown", "Interstitial shown"}));
}

// On screen, the player decides: the overlay counts down 5 s; closing it before the end
// forfeits the reward, staying to the end earns it, and the answer still comes a frame later.
TEST_F(Ads, OnScreenTheRewardDependsOnWhetherThePlayerStaysToTheEnd) {
  struct Case {
    const char* name;
    // A multiple of 0.25, the step the loop uses, so the steps add up to exactly this time.
    float watched;  // seconds before the close button, or the whole video
    bool closes;
    bool completed;
  };
  const Case cases[] = {
      {"closed at once", 0, true, false},
      {"closed at 4.75 s", 4.75f, true, false},
      {"stayed to the end", 5, false, true},
  };
  // From here a request opens an overlay that moves on only through advanceVideo and closeVideo,
  // not by running frames.
  ads.setOnScreen(true);
  ads.setPolicy(AdPolicy::Close);  // the headless policy has no say on screen
  for (const Case& c : cases) {
    viewer->replies.clear();
    viewer->ask();
    ASSERT_NE(ads.showing(), nullptr) << c.name;
    EXPECT_EQ(ads.showing()->secondsLeft(), 5) << c.name;
    // For 4.75 this takes 19 steps and leaves the video open. For 5 it takes 20, and the last one
    // ends the video without a call to closeVideo. For 0 no step is taken.
    for (float t = 0; t < c.watched; t += 0.25f) ads.advanceVideo(0.25f);  // exact in binary
    if (c.closes) {
      EXPECT_TRUE(ads.closeVideo()) << c.name;
    }
    EXPECT_EQ(ads.showing(), nullptr) << c.name;
    EXPECT_TRUE(viewer->replies.empty()) << c.name << ": answered inside the close";
    // Read after the overlay has gone, so the reply has to fall in a frame later than the close
    // itself.
    const long closedAt = frameNow();
    for (int i = 0; i < 3; ++i) engine->frame();
    ASSERT_EQ(viewer->replies.size(), 1u) << c.name;
    EXPECT_EQ(viewer->replies[0].completed, c.completed) << c.name;
    EXPECT_GT(viewer->replies[0].frame, closedAt) << c.name;
  }
}

TEST_F(Ads, OnScreenAnInterstitialOffersItsSkipButtonAfterTwoSecondsAndVideosQueue) {
  ads.setOnScreen(true);
  ads.showInterstitial();
  viewer->ask();
  for (int i = 0; i < 3; ++i) engine->frame();  // frames alone do not move the overlay on
  ASSERT_NE(ads.showing(), nullptr);
  EXPECT_EQ(ads.showing()->kind(), platform::StandInVideo::Kind::Interstitial);
  // Just short of the two seconds, so the skip is refused. The 4 below fits a five second video
  // with 3.1 s left, rounded up to whole seconds.
  ads.advanceVideo(1.9f);
  EXPECT_FALSE(ads.closeVideo());
  EXPECT_EQ(ads.showing()->secondsLeft(), 4);
  // In float arithmetic 1.9f and 0.1f add up to exactly 2, so the button is tested right at its
  // limit.
  ads.advanceVideo(0.1f);
  EXPECT_TRUE(ads.closeVideo());
  // The rewarded video asked for meanwhile is next, from its own start.
  ASSERT_NE(ads.showing(), nullptr);
  EXPECT_EQ(ads.showing()->kind(), platform::StandInVideo::Kind::Rewarded);
  // Time spent on the interstitial must not count towards the queued video, or its reward could be
  // earned without watching it through.
  EXPECT_EQ(ads.showing()->elapsed(), 0);
  EXPECT_TRUE(viewer->replies.empty());
  ads.advanceVideo(10);  // a long stall ends it, completed
  EXPECT_EQ(ads.showing(), nullptr);
  for (int i = 0; i < 3; ++i) engine->frame();
  ASSERT_EQ(viewer->replies.size(), 1u);
  EXPECT_TRUE(viewer->replies[0].completed);
  // With nothing on screen there is nothing to close, and the call says so by returning false.
  EXPECT_FALSE(ads.closeVideo());
}

// --- Analytics ----------------------------------------------------------------------------

std::filesystem::path freshDir(const std::string& name) {
  // The process tag keeps test processes that run side by side out of each other's folders. What
  // an earlier run left under the same name is removed before the folder is made again.
  auto dir = std::filesystem::path(::testing::TempDir()) / ("rooftop-" + name + "-" + processTag());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  // A last line without a newline is still returned, and a file that cannot be opened gives an
  // empty list, so callers check the size before they index.
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST(Analytics, EachUserPropertyIsOneJsonLineAppended) {
  auto dir = freshDir("analytics");
  const auto file = dir / "analytics.jsonl";
  // An existing line shows that the service appends: it must still be first and unchanged after
  // two more are written. The temporary stream is closed by the end of this statement.
  std::ofstream(file) << "{\"property\":\"Earlier\",\"value\":\"x\",\"time\":\"t\"}\n";
  platform::JsonLinesAnalytics analytics(file.string());
  analytics.setUserProperty("Levels", "0");
  analytics.setUserProperty("Levels", "12");

  auto lines = readLines(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "{\"property\":\"Earlier\",\"value\":\"x\",\"time\":\"t\"}");
  // Fixes the order of the keys, the value as quoted text even for a number, and a time in whole
  // seconds ending in Z. regex_match has to cover the whole line.
  const std::regex shape(
      R"(\{"property":"Levels","value":"0","time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ"\})");
  EXPECT_TRUE(std::regex_match(lines[1], shape)) << lines[1];
  EXPECT_EQ(nlohmann::json::parse(lines[2])["value"], "12");
  EXPECT_EQ(analytics.failures(), 0);
  std::filesystem::remove_all(dir);
}

// The byte C1 cannot occur in valid UTF-8. It is replaced by EF BF BD, the encoding of U+FFFD, and
// the letters around it are kept. The time is passed in, so the whole line can be compared.
TEST(Analytics, TextThatIsNotUtf8IsWrittenReplacedNotThrown) {
  std::string text = platform::JsonLinesAnalytics::line("Name", "SE\xC1N", "t");
  EXPECT_EQ(text, "{\"property\":\"Name\",\"value\":\"SE\xEF\xBF\xBDN\",\"time\":\"t\"}");
}

// Every lost write is counted but only the first is logged, so a disk that stays unwritable cannot
// fill the log during play.
TEST(Analytics, AFileThatCannotBeWrittenIsLoggedOnceAndPlayGoesOn) {
  platform::Log log;
  platform::JsonLinesAnalytics analytics("/nonexistent-rooftop-dir/analytics.jsonl", &log);
  analytics.setUserProperty("Levels", "1");
  analytics.setUserProperty("Levels", "2");
  EXPECT_EQ(analytics.failures(), 2);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("/nonexistent-rooftop-dir/analytics.jsonl"), std::string::npos);
}

TEST(Analytics, MemoryAnalyticsRecordsCallsInOrder) {
  platform::MemoryAnalytics a;
  a.setUserProperty("Levels", "0");
  a.setUserProperty("Levels", "1");
  ASSERT_EQ(a.calls().size(), 2u);
  // last returns a pointer that is null for a property never set, so it is checked before it is
  // read.
  ASSERT_NE(a.last("Levels"), nullptr);
  EXPECT_EQ(*a.last("Levels"), "1");
  EXPECT_EQ(a.last("Other"), nullptr);
}

// --- Opener -------------------------------------------------------------------------------

TEST(Opener, AMissingProgramIsLoggedAndReportedAsNotOpened) {
  platform::Log log;
  platform::DesktopOpener opener(&log, "rooftop-no-such-opener");
  // A program that cannot be started is known by the time openUrl returns, so the caller gets
  // false at once and no child is left running.
  EXPECT_FALSE(opener.openUrl("market://details?id=game"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("rooftop-no-such-opener"), std::string::npos) << log.lines()[0];
  EXPECT_EQ(opener.running(), 0u);
}

TEST(Opener, AnOpenerThatFailsLaterIsLoggedWhenReaped) {
  platform::Log log;
  platform::DesktopOpener opener(&log, "false");
  // True means only that the program was started. This one then exits with status 1, which is
  // learned when waitAll collects it.
  EXPECT_TRUE(opener.openUrl("https://example.invalid/"));
  opener.waitAll();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("exited with status 1"), std::string::npos) << log.lines()[0];
}

TEST(Opener, TheAddressIsOneArgumentAndNoShellSeesIt) {
  auto dir = freshDir("opener");
  const auto script = dir / "fake-opener";
  const auto out = dir / "args";
  const auto marker = dir / "touched";
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
  ::chmod(script.c_str(), 0755);

  platform::Log log;
  platform::DesktopOpener opener(&log, script.string());
  // The address holds a space and characters a shell would act on. Were it passed through a shell,
  // the touch command would create the marker file.
  const std::string address = "market://details?id=a b&c=$(touch " + marker.string() + ");'x'|y";
  ASSERT_TRUE(opener.openUrl(address));
  // The script runs in its own process, so its output may be read only after it has ended.
  opener.waitAll();
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(readLines(out), (std::vector<std::string>{"1", address}));
  EXPECT_FALSE(std::filesystem::exists(marker));
  std::filesystem::remove_all(dir);
}

TEST(Opener, AnAddressThatWouldReadAsAnOptionIsRefused) {
  platform::Log log;
  // The program "true" would start and succeed, so a false result can come only from the check on
  // the address.
  platform::DesktopOpener opener(&log, "true");
  EXPECT_FALSE(opener.openUrl("--help"));
  EXPECT_FALSE(opener.openUrl(""));
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(opener.running(), 0u);
}

// The address is recorded whatever result is set, so a test can make opening fail and still see
// what was asked for.
TEST(Opener, RecordingOpenerKeepsTheAddresses) {
  platform::RecordingOpener opener;
  EXPECT_TRUE(opener.openUrl("market://details?id=x"));
  opener.setResult(false);
  EXPECT_FALSE(opener.openUrl("y"));
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{"market://details?id=x", "y"}));
}

TEST(EngineServices, AnAbsentServiceOrPartIsAClearErrorNamingIt) {
  platform::HeadlessBackend backend;
  auto prefs = platform::makeMemoryPreferences();
  // Preferences are required when the engine is built. The other services may be absent and raise
  // the error only when they are reached.
  EXPECT_THROW(Engine(backend, platform::EngineServices{}, ROOFTOP_TEST_ASSETS),
               platform::MissingService);

  // Built directly and not through makeEngine, so the physics world, template cache and animation
  // library are missing as well as the services.
  Engine bare(backend, platform::EngineServices{prefs.get()}, ROOFTOP_TEST_ASSETS);
  // The first text is the name that must appear in the error raised by the call beside it.
  const std::pair<const char*, std::function<void()>> reaches[] = {
      {"ad", [&] { bare.ads(); }},
      {"analytics", [&] { bare.analytics(); }},
      {"system opener", [&] { bare.opener(); }},
      {"physics world", [&] { bare.physics(); }},
      {"template cache", [&] { bare.templates(); }},
      {"animation library", [&] { bare.animations(); }},
  };
  for (const auto& [service, reach] : reaches) {
    try {
      reach();
      ADD_FAILURE() << service << " was reached on an engine without it";
    } catch (const platform::MissingService& e) {
      EXPECT_NE(std::string(e.what()).find(service), std::string::npos) << e.what();
    }
  }

  // Declared before the engine so that it outlives it: the address checks below show that the
  // engine uses these very objects and no copies.
  platform::LocalServices local;
  auto wired = platform::makeEngine(backend, *prefs, local, ROOFTOP_TEST_ASSETS);
  EXPECT_EQ(&wired->ads(), &local.ads);
  EXPECT_EQ(&wired->analytics(), &local.analytics);
  EXPECT_EQ(&wired->opener(), &local.opener);
}

}  // namespace
