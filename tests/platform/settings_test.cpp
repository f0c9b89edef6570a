// The player's settings file, the automatic graphics quality, and what a quality draws.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/camera_renderer.h"
#include "platform/settings/quality_probe.h"
#include "platform/settings/settings.h"
#include "platform/store_files.h"
#include "support/engine_fixture.h"

namespace {

using namespace store_test;
using platform::GraphicsLevel;
using platform::GraphicsQuality;
using platform::PlayerSettings;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(PlayerSettingsFile, AMissingFileGivesTheDefaultsQuietlyAndAWrittenOneReadsBack) {
  TempDir dir;
  const std::string path = (dir / PlayerSettings::kFile).string();
  std::string notice;
  // A first start has no file yet, which is normal, so the defaults come back without a notice to
  // the player.
  EXPECT_EQ(PlayerSettings::load(path, &notice), PlayerSettings{});
  EXPECT_EQ(notice, "");

  PlayerSettings chosen;
  chosen.sound = false;
  chosen.loopVolume = 0.4f;
  chosen.vibration = false;
  chosen.graphics = GraphicsQuality::Medium;
  chosen.measuredGraphics = GraphicsQuality::Low;
  std::string error;
  ASSERT_TRUE(chosen.save(path, error)) << error;
  EXPECT_EQ(PlayerSettings::load(path, &notice), chosen);
  EXPECT_EQ(notice, "");
  // Through the service: each change written once, and told (the browser copies it out then).
  platform::Settings settings;
  // Counts actual writes. The hook is set before open and the count is still 1 at the end, so
  // neither opening the file nor a change without effect writes it.
  int written = 0;
  settings.setWrittenHook([&] { ++written; });
  settings.open(path, nullptr);
  EXPECT_EQ(settings.values(), chosen);
  // The file holds sound as false, so this is a real change and is written.
  settings.change([](PlayerSettings& s) { s.sound = true; });
  settings.change([](PlayerSettings& s) { s.sound = true; });  // no change: nothing written
  EXPECT_EQ(written, 1);
  EXPECT_TRUE(PlayerSettings::load(path, nullptr).sound);
  // The file must be alone in its folder: a save that goes through a second file has to leave none
  // behind.
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{PlayerSettings::kFile})
      << "nothing left beside it";
  // A file of an earlier version without some keys keeps their defaults.
  writeBytes(path, R"({"sound": false})");
  PlayerSettings partial;
  partial.sound = false;
  EXPECT_EQ(PlayerSettings::load(path, &notice), partial);
  EXPECT_EQ(notice, "");
}

// One bad value rejects the whole file, so the result equals the defaults and not a mixture. The
// cases cover text that does not parse, a wrong outer type, wrong value types, unknown quality
// names and volumes on either side of 0 to 1.
TEST(PlayerSettingsFile, ABrokenFileGivesTheDefaultsAndOneNoticeNamingIt) {
  const char* broken[] = {
      "",
      "{\"sound\": tru",
      "[true]",
      "{\"sound\": 1}",
      "{\"loopVolume\": 1.5}",
      "{\"loopVolume\": -0.1}",
      "{\"loopVolume\": \"loud\"}",
      "{\"graphics\": \"ultra\"}",
      "{\"measuredGraphics\": 3}",
      "\xff\xfe garbage \x01",
  };
  TempDir dir;
  const std::string path = (dir / PlayerSettings::kFile).string();
  for (const char* bytes : broken) {
    // Adds the bytes being tried to any failure message, since every case runs through the same
    // checks.
    SCOPED_TRACE(bytes);
    writeBytes(path, bytes);
    std::string notice;
    EXPECT_EQ(PlayerSettings::load(path, &notice), PlayerSettings{});
    // The player may have to find the file, so the notice gives its full path in quotes, and on a
    // single line.
    EXPECT_THAT(notice, HasSubstr("\"" + path + "\""));
    EXPECT_THAT(notice, Not(HasSubstr("\n")));
  }
  // Huge: not a settings file.
  writeBytes(path, "{\"sound\": true, \"x\": \"" + std::string(100000, 'a') + "\"}");
  std::string notice;
  EXPECT_EQ(PlayerSettings::load(path, &notice), PlayerSettings{});
  EXPECT_NE(notice, "");
}

TEST(PlayerSettingsFile, AWriteThatCannotBeMadeFailsAndLeavesTheOldFile) {
  TempDir dir;
  // The folder does not exist and save does not create it; it returns false and fills in the
  // error.
  const std::string path = (dir / "missing-folder" / PlayerSettings::kFile).string();
  std::string error;
  EXPECT_FALSE(PlayerSettings{}.save(path, error));
  EXPECT_NE(error, "");

  platform::Settings settings;
  const std::string good = (dir / PlayerSettings::kFile).string();
  settings.open(good, nullptr);
  ASSERT_TRUE(settings.change([](PlayerSettings& s) { s.sound = false; }));
  // The folder taken away: the change holds for the run, the file is as it was.
  ::chmod(dir.path().c_str(), 0500);
  // The result is kept and checked only after the permissions are restored. A failed check before
  // that could leave a folder that cannot be cleaned up.
  const bool written = settings.change([](PlayerSettings& s) { s.vibration = false; });
  ::chmod(dir.path().c_str(), 0700);
  // Root may write despite the folder's mode, so the change would succeed there and these three
  // checks would not apply.
  if (::geteuid() != 0) {
    EXPECT_FALSE(written);
    EXPECT_THAT(settings.lastError(), HasSubstr(good));
    // The file still holds the earlier state, in which vibration was on. The values in memory have
    // it off, as the check after this block shows for either kind of user.
    EXPECT_TRUE(PlayerSettings::load(good, nullptr).vibration);
  }
  EXPECT_FALSE(settings.values().vibration);
  EXPECT_FALSE(PlayerSettings::load(good, nullptr).sound);
}

// A writer that saves settings in a loop until it is killed; every file it left must read as
// settings, never as half of one.
TEST(PlayerSettingsFile, AKillWhileWritingNeverLeavesAHalfWrittenFile) {
  TempDir dir;
  const std::string path = (dir / PlayerSettings::kFile).string();
  // The wait before the kill grows by 1.5 ms a round, from 2 ms to 30.5 ms, so that the signal
  // lands at different points of a save.
  for (int round = 0; round < 20; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child saves without end and must never return into the test framework. It leaves by the
    // kill, or by _exit, which skips the exit handlers and buffers it shares with the parent.
    if (child == 0) {
      PlayerSettings s;
      std::string error;
      for (int i = 0;; ++i) {
        s.sound = i % 2 == 0;
        // Steps through 0, 0.2 and so on up to 1, which stays inside the range that load accepts.
        // A notice can then only come from a damaged file.
        s.loopVolume = static_cast<float>(i % 6) / 5;
        if (!s.save(path, error)) ::_exit(3);
      }
    }
    ::usleep(static_cast<useconds_t>(2000 + 1500 * round));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A normal exit would mean that a save failed and the child left with status 3, so the round
    // would have tested nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    std::string notice;
    // Only the notice matters. If the kill came before the first save was complete there is no
    // file yet, which also loads quietly.
    PlayerSettings::load(path, &notice);
    EXPECT_EQ(notice, "") << "round " << round << ": " << readBytes(path);
  }
  // What a killed writer left beside the file goes at the next start.
  platform::Settings settings;
  // Opening the settings is what clears the leftovers, so the folder is listed only afterwards.
  settings.open(path, nullptr);
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{PlayerSettings::kFile});
}

// A quality the player chose wins over the measured one: Low with High measured still draws at
// 0.6. Only Auto looks at the measurement, and with nothing measured yet it draws as High does.
TEST(GraphicsQualityLevels, EachQualityDrawsWhatItSaysAndAutoTakesTheMeasuredOne) {
  struct Case {
    GraphicsQuality chosen, measured;
    GraphicsLevel level;
  };
  const Case cases[] = {
      {GraphicsQuality::Low, GraphicsQuality::High, {0.6f, false, false}},
      {GraphicsQuality::Medium, GraphicsQuality::High, {0.8f, true, false}},
      {GraphicsQuality::High, GraphicsQuality::Low, {1.0f, true, true}},
      {GraphicsQuality::Auto, GraphicsQuality::Low, {0.6f, false, false}},
      {GraphicsQuality::Auto, GraphicsQuality::Auto, {1.0f, true, true}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::graphicsLevel(c.chosen, c.measured), c.level)
        << platform::qualityName(c.chosen) << " / " << platform::qualityName(c.measured);
  for (GraphicsQuality q : {GraphicsQuality::Auto, GraphicsQuality::Low, GraphicsQuality::Medium,
                            GraphicsQuality::High})
    EXPECT_EQ(platform::parseQuality(platform::qualityName(q)), q);
  // Names are matched by case, and an unknown one gives an empty result, not a default.
  EXPECT_FALSE(platform::parseQuality("HIGH").has_value());
}

TEST(QualityProbe, DecidesOnceFromTheFramesAfterTheFirstOnes) {
  struct Case {
    float frameSeconds;
    GraphicsQuality expected;
  };
  // At 60 frames a second the answer is High, at 40 (25 ms a frame) Medium and at 20 (50 ms) Low.
  for (Case c : {Case{1.0f / 60, GraphicsQuality::High}, Case{1.0f / 40, GraphicsQuality::Medium},
                 Case{1.0f / 20, GraphicsQuality::Low}}) {
    platform::QualityProbe probe;
    // The first frames of a scene are slow for their own reasons: they do not count.
    for (int i = 0; i < platform::QualityProbe::kSkippedFrames; ++i)
      EXPECT_FALSE(probe.frame(1.0f).has_value());
    std::optional<GraphicsQuality> decided;
    int frames = 0;
    // The limit turns a probe that never decides into a failed check instead of an endless loop.
    while (!decided && frames < 1000) {
      decided = probe.frame(c.frameSeconds);
      ++frames;
    }
    // The answer comes with the last measured frame itself, not one frame later.
    EXPECT_EQ(frames, platform::QualityProbe::kMeasuredFrames);
    EXPECT_EQ(decided, c.expected);
    EXPECT_FALSE(probe.frame(c.frameSeconds).has_value()) << "a probe decides once";
  }
}

// A long gap usually means the page was away, so it is left out of the mean. If every frame is
// that long the machine really is slow, and the probe must still reach an answer.
TEST(QualityProbe, LeavesOutTheTimeAwayAndCallsAMachineThatSlowLow) {
  using platform::QualityProbe;
  struct Case {
    const char* what;
    float awayFrame;  // one frame of this among frames of 1/60 s
    // With 50, frames 0, 50, 100 and so on are the long ones.
    int awayEvery;    // 1: every measured frame is away
    GraphicsQuality expected;
  };
  // One such value added to the sum would make the mean not a number for good, and comparisons
  // with it are false.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : {Case{"a page hidden for a minute", 60.0f, 50, GraphicsQuality::High},
                        Case{"a frame that is not a number", nan, 50, GraphicsQuality::High},
                        Case{"two seconds a frame", 2.0f, 1, GraphicsQuality::Low}}) {
    SCOPED_TRACE(c.what);
    QualityProbe probe;
    for (int i = 0; i < QualityProbe::kSkippedFrames; ++i) probe.frame(1.0f / 60);
    std::optional<GraphicsQuality> decided;
    int frames = 0, away = 0;
    while (!decided && frames < 1000) {
      const bool isAway = frames % c.awayEvery == 0;
      away += isAway;
      decided = probe.frame(isAway ? c.awayFrame : 1.0f / 60);
      ++frames;
    }
    EXPECT_EQ(decided, c.expected);
    if (c.expected == GraphicsQuality::High) {
      // Frames away lengthen the measurement: the probe waits for its full number of ordinary
      // frames however many gaps fall between them.
      EXPECT_EQ(frames - away, QualityProbe::kMeasuredFrames) << "the frames away are not counted";
      // A single 60 s frame in the mean would exceed this tolerance by far, so the check shows
      // that the gaps left no trace.
      EXPECT_NEAR(probe.meanSeconds(), 1.0 / 60, 1e-6);
    } else {
      // No ordinary frame ever arrives here, so the decision has to come from counting the frames
      // away, after as many as a normal measurement takes.
      EXPECT_EQ(away, QualityProbe::kMeasuredFrames);
    }
  }
}

// An effect on the camera's object that tells when it runs.
class CountingEffect : public platform::Component {
  ROOFTOP_COMPONENT(CountingEffect)
 public:
  int runs = 0;
  // Draws nothing; a changed count is enough to show whether the renderer ran the effect.
  void onRenderImage(platform::RenderTexture&, platform::RenderTexture&) override { ++runs; }
};
ROOFTOP_DEFINE_COMPONENT(CountingEffect)
void CountingEffect::describe(platform::Describe<CountingEffect>&) {}

class GraphicsOfTheRenderer : public EngineFixture {};

TEST_F(GraphicsOfTheRenderer, TheQualityScalesThePicturesAndLeavesOutTheEffects) {
  platform::SceneObject& eye = engine().createObject("Camera");
  eye.addComponent<platform::Camera>();
  auto& effect = eye.addComponent<CountingEffect>();
  // A renderer of the test's own, so each render call is made by hand and the effect's count can
  // be followed step by step.
  platform::CameraRenderer renderer;
  renderer.setPictureSize(1000, 2000);
  renderer.render(engine(), backend_.renderDevice());
  EXPECT_EQ(effect.runs, 1);
  EXPECT_EQ(renderer.pictures(0)->source.width(), 1000);

  // Low is chosen outright, so the second argument has no influence on the level.
  renderer.setGraphics(platform::graphicsLevel(GraphicsQuality::Low, GraphicsQuality::Auto));
  renderer.render(engine(), backend_.renderDevice());
  EXPECT_EQ(effect.runs, 1) << "no screen effect at the low quality";
  // The scale of 0.6 applies to both sides: 1000 by 2000 becomes 600 by 1200, which keeps the
  // proportions.
  EXPECT_EQ(renderer.pictures(0)->source.width(), 600);
  EXPECT_EQ(renderer.pictures(0)->source.height(), 1200);
  // A new screen size keeps the scale.
  renderer.setPictureSize(500, 1000);
  // 500 times 0.6 is 300. No render call comes between, so setting the size must resize the
  // existing pictures by itself.
  EXPECT_EQ(renderer.pictures(0)->source.width(), 300);
}

}  // namespace
