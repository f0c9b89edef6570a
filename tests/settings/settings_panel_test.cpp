// The settings panel and the phone's buzzes on the race scene as shipped.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "rewards/level_complete_shop_manager.h"
#include "support/shipped_race.h"

namespace {

using platform::GraphicsQuality;
using platform::PlayerSettings;

// The trailing slash lets a row's path be appended directly, so "SoundRow/SoundButton" becomes a
// full path from the canvas down.
const std::string kCard = "Canvas/SettingsPanel/Card/";

// A folder of the test's own, removed afterwards.
struct Folder {
  std::string path;
  // mkdtemp overwrites the six X's in place, so it needs a writable buffer. The pointer it returns
  // is into that buffer, and path takes its own copy before pattern goes out of scope.
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "settings-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

// A missing object or text component yields a message with the path instead of a null dereference,
// so the failed comparison itself says what was not found.
std::string label(Race& race, const std::string& path) {
  platform::SceneObject* o = race.find(path);
  auto* t = o ? o->getComponent<platform::Text>() : nullptr;
  return t ? t->text : "(no label at " + path + ")";
}
std::string row(Race& race, const std::string& button) {
  return label(race, kCard + button + "/Label");
}

TEST(SettingsPanel, TheGearOpensTheSettingsAsTheyAreAndEveryPressIsWrittenAtOnce) {
  Folder dir;
  const std::string file = dir.path + "/" + PlayerSettings::kFile;
  Race race(3);
  // The settings are bound to a file in the test's folder before the first press, so the file can
  // be read back on its own further down.
  race.services.settings.open(file, nullptr);
  ASSERT_TRUE(race.press("Canvas/GamePanel/SettingsButton"));
  ASSERT_TRUE(race.shown("Canvas/SettingsPanel"));
  EXPECT_EQ(row(race, "SoundRow/SoundButton"), "ON");
  EXPECT_EQ(label(race, kCard + "VolumeRow/VolumeText"), "100%");
  EXPECT_EQ(row(race, "VibrationRow/VibrationButton"), "NONE") << "the desktop has none";
  // press() is true only when pressButton returns an empty string, so false here means that the
  // press was refused.
  EXPECT_FALSE(race.press(kCard + "VibrationRow/VibrationButton"));
  EXPECT_EQ(row(race, "GraphicsRow/GraphicsButton"), "AUTO");

  ASSERT_TRUE(race.press(kCard + "SoundRow/SoundButton"));
  EXPECT_EQ(row(race, "SoundRow/SoundButton"), "OFF");
  // The volume in fifths, held at both ends.
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(race.press(kCard + "VolumeRow/VolumeDownButton"));
  // From 100% five presses reach 0% and the other two must change nothing. The single press up
  // then gives 20%, which it would not if the value had gone on falling below zero.
  EXPECT_EQ(label(race, kCard + "VolumeRow/VolumeText"), "0%");
  ASSERT_TRUE(race.press(kCard + "VolumeRow/VolumeUpButton"));
  EXPECT_EQ(label(race, kCard + "VolumeRow/VolumeText"), "20%");
  // Round the qualities and back to the automatic one.
  const std::vector<std::string> qualities = {"LOW", "MEDIUM", "HIGH", "AUTO"};
  for (const std::string& q : qualities) {
    ASSERT_TRUE(race.press(kCard + "GraphicsRow/GraphicsButton"));
    EXPECT_EQ(row(race, "GraphicsRow/GraphicsButton"), q);
  }
  // A fifth press leaves LOW, a value other than the AUTO it began with, so the check of the saved
  // file can't pass on an untouched default.
  ASSERT_TRUE(race.press(kCard + "GraphicsRow/GraphicsButton"));

  // Read while the panel is still open: the values must have reached the file by the presses, not
  // by closing.
  const PlayerSettings saved = PlayerSettings::load(file, nullptr);
  EXPECT_FALSE(saved.sound);
  EXPECT_FLOAT_EQ(saved.loopVolume, 0.2f);
  EXPECT_EQ(saved.graphics, GraphicsQuality::Low);
  EXPECT_EQ(saved, race.services.settings.values());
  // Room for one key, since Race itself stores LevelNo in the preferences.
  EXPECT_TRUE(race.prefs->keys().size() <= 1u) << "nothing of it among the saved keys";

  ASSERT_TRUE(race.press(kCard + "CloseButton"));
  EXPECT_FALSE(race.shown("Canvas/SettingsPanel"));
  // The measured quality shows beside the automatic one.
  race.services.settings.change([](PlayerSettings& s) {
    s.graphics = GraphicsQuality::Auto;
    s.measuredGraphics = GraphicsQuality::Medium;
  });
  // The settings changed while the panel was closed, so opening it has to refresh the label.
  ASSERT_TRUE(race.press("Canvas/GamePanel/SettingsButton"));
  EXPECT_EQ(row(race, "GraphicsRow/GraphicsButton"), "AUTO (MEDIUM)");
}

TEST(SettingsPanel, OpensFromThePauseCardWhilePausedAndGoesWithTheResume) {
  Race race(3);
  // Set before the panel opens, so the row reads ON and takes presses, unlike the NONE of a device
  // without vibration.
  race.services.vibration.present = true;
  ASSERT_TRUE(race.press("playeButton"));
  race.frames(30);
  EXPECT_FALSE(race.shown("Canvas/GamePanel/SettingsButton")) << "the gear is for the start line";
  ASSERT_TRUE(race.press("PauseButton"));
  ASSERT_TRUE(race.press("Canvas/PausePanel/Card/SettingsButton"));
  race.frames(2);
  ASSERT_TRUE(race.shown("Canvas/SettingsPanel"));
  EXPECT_EQ(row(race, "VibrationRow/VibrationButton"), "ON");
  ASSERT_TRUE(race.press(kCard + "VibrationRow/VibrationButton"));
  EXPECT_FALSE(race.services.settings.values().vibration);
  EXPECT_TRUE(race.engine->paused());
  // Pressed with the settings still open: this one press must both close them and end the pause.
  ASSERT_TRUE(race.press("Canvas/PausePanel/Card/ResumeButton"));
  EXPECT_FALSE(race.shown("Canvas/SettingsPanel"));
  EXPECT_FALSE(race.engine->paused());
}

TEST(Vibration, AWinAndALossBuzzWhereThereIsVibrationAndItIsOn) {
  struct Case {
    int stage;
    bool present, on;
    // The whole list of pulses is compared, so a second buzz fails as surely as a missing one.
    std::vector<int> expected;
  };
  // Stage 1 has no rivals: a win. The rivals of stage 40 are faster than the player: a loss.
  for (const Case& c : {Case{1, true, true, {80}}, Case{1, true, false, {}},
                        Case{1, false, true, {}}, Case{40, true, true, {200}}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + (c.present ? " with" : " without") +
                 " vibration, " + (c.on ? "on" : "off"));
    Race race(c.stage);
    race.services.vibration.present = c.present;
    race.services.settings.change([&](PlayerSettings& s) { s.vibration = c.on; });
    ASSERT_TRUE(race.press("playeButton"));
    race.runToEnd();
    // runToEnd also returns after its limit of 12000 frames, so the finish has to be checked
    // separately.
    ASSERT_TRUE(race.ended());
    EXPECT_EQ(race.services.vibration.pulses, c.expected);
  }
}

TEST(Vibration, AnOpenedBoxBuzzesWhenItShowsWhatItHeld) {
  Race race(1);
  race.services.vibration.present = true;
  race.prefs->setInt("Keys", 2);
  ASSERT_TRUE(race.press("playeButton"));
  race.runToEnd();
  ASSERT_TRUE(race.press("WinLootButton"));
  race.frames(2);
  // Drops the buzz of the win, leaving only what the box adds.
  race.services.vibration.pulses.clear();
  auto& screen = *race.engine->findObjectOfType<game::LevelCompleteShopManager>();
  // With skin set, takes the box after characterNum, wrapping at nine: 3 gives 4, and 8 gives 0.
  const int box = screen.skin ? (screen.characterNum + 1) % 9 : 0;
  ASSERT_TRUE(screen.Buttons[static_cast<size_t>(box)]->getComponent<platform::Button>()->click());
  EXPECT_TRUE(race.services.vibration.pulses.empty()) << "not before the box shows its prize";
  race.frames(120);
  EXPECT_EQ(race.services.vibration.pulses, std::vector<int>{40});
}

}  // namespace
