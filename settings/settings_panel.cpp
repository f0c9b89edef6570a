/*
 * Shows the player's settings as text and changes them one press at a time. Each press handler
 * passes a small edit to the engine's settings, then calls refresh, which rereads all the values
 * instead of updating one label. The panel keeps no copy of a setting, so enabling it again picks
 * up changes made elsewhere.
 */
#include "settings/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/services/vibration.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace game {

ROOFTOP_DEFINE_COMPONENT(SettingsPanel)

void SettingsPanel::describe(platform::Describe<SettingsPanel>& d) {
  d.field("SoundText", &SettingsPanel::SoundText);
  d.field("VolumeText", &SettingsPanel::VolumeText);
  d.field("VibrationText", &SettingsPanel::VibrationText);
  d.field("VibrationButton", &SettingsPanel::VibrationButton);
  d.field("GraphicsText", &SettingsPanel::GraphicsText);
  d.method("ToggleSound", &SettingsPanel::ToggleSound);
  d.method("LoopVolumeDown", &SettingsPanel::LoopVolumeDown);
  d.method("LoopVolumeUp", &SettingsPanel::LoopVolumeUp);
  d.method("ToggleVibration", &SettingsPanel::ToggleVibration);
  d.method("NextGraphics", &SettingsPanel::NextGraphics);
}

namespace {

using platform::GraphicsQuality;
using platform::PlayerSettings;

// An unset label is skipped, so a panel may leave out rows.
void setText(const platform::Ref<platform::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// Shifts only the letters a to z; other bytes pass through unchanged, whatever the locale.
std::string upper(std::string_view name) {
  std::string s(name);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  });
  return s;
}

// Steps of a fifth, kept on the steps whatever the file held.
float stepped(float volume, int steps) {
  const float step = PlayerSettings::kVolumeStep;
  // Rounding after the step pulls an off-grid volume back on: 0.47 is 2.35 steps, so one up gives
  // 3.35, rounded to 3, or 0.6. At 1.0 one up gives 1.2, which the clamp returns to 1.0.
  const float v = std::round(volume / step + static_cast<float>(steps)) * step;
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void SettingsPanel::onEnable() {
  refresh();
}

void SettingsPanel::refresh() {
  auto& e = engine();
  const PlayerSettings& s = e.settings().values();
  setText(SoundText, s.sound ? "ON" : "OFF");
  // Rounds before the cast, as truncation could show a percent too little when the float falls
  // just short.
  setText(VolumeText, std::to_string(static_cast<int>(std::lround(s.loopVolume * 100))) + "%");
  const bool canVibrate = e.vibration().available();
  // Without vibration the row reads NONE whatever the stored choice, which stays untouched.
  setText(VibrationText, !canVibrate ? "NONE" : s.vibration ? "ON" : "OFF");
  if (VibrationButton)
    if (auto* button = VibrationButton->getComponent<platform::Button>())
      button->interactable = canVibrate;
  std::string graphics = upper(platform::qualityName(s.graphics));
  // The measured quality is added in brackets only while Auto is chosen and the measurement names
  // a real level.
  if (s.graphics == GraphicsQuality::Auto && s.measuredGraphics != GraphicsQuality::Auto)
    graphics += " (" + upper(platform::qualityName(s.measuredGraphics)) + ")";
  setText(GraphicsText, graphics);
}

namespace {

void change(platform::Engine& e, const std::function<void(PlayerSettings&)>& edit) {
  // A file that cannot be written leaves the change for this run; the log says why.
  if (!e.settings().change(edit)) e.log().write(e.settings().lastError());
}

}  // namespace

void SettingsPanel::ToggleSound() {
  change(engine(), [](PlayerSettings& s) { s.sound = !s.sound; });
  refresh();
}

void SettingsPanel::LoopVolumeDown() {
  change(engine(), [](PlayerSettings& s) { s.loopVolume = stepped(s.loopVolume, -1); });
  refresh();
}

void SettingsPanel::LoopVolumeUp() {
  change(engine(), [](PlayerSettings& s) { s.loopVolume = stepped(s.loopVolume, 1); });
  refresh();
}

void SettingsPanel::ToggleVibration() {
  // Guards the setting itself, so a call that bypasses the disabled button changes nothing either.
  if (!engine().vibration().available()) return;
  change(engine(), [](PlayerSettings& s) { s.vibration = !s.vibration; });
  refresh();
}

void SettingsPanel::NextGraphics() {
  change(engine(), [](PlayerSettings& s) {
    // There is no default case: a quality not listed here would stay put on every press, so a new
    // one needs its place in the cycle.
    switch (s.graphics) {
      case GraphicsQuality::Auto:
        s.graphics = GraphicsQuality::Low;
        break;
      case GraphicsQuality::Low:
        s.graphics = GraphicsQuality::Medium;
        break;
      case GraphicsQuality::Medium:
        s.graphics = GraphicsQuality::High;
        break;
      case GraphicsQuality::High:
        s.graphics = GraphicsQuality::Auto;
        break;
    }
  });
  refresh();
}

}  // namespace game
