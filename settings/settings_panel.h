#pragma once
// The settings panel, opened from the gear on the start line and from the pause card: sound on
// or off, the run loop's volume, vibration on or off (where the device has one) and the
// graphics quality. Each press changes the engine's settings, which write their file at once.
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace platform {
class Text;
}  // namespace platform

namespace game {

class SettingsPanel : public platform::Component {
  ROOFTOP_COMPONENT(SettingsPanel)
 public:
  template <class T>
  using Ref = platform::Ref<T>;

  // The value shown on each row's button.
  Ref<platform::Text> SoundText;
  Ref<platform::Text> VolumeText;
  Ref<platform::Text> VibrationText;
  Ref<platform::SceneObject> VibrationButton;  // not pressable where there is no vibration
  Ref<platform::Text> GraphicsText;

  // Shown: the rows read the settings as they are now.
  void onEnable() override;

  void ToggleSound();
  void LoopVolumeDown();
  void LoopVolumeUp();
  void ToggleVibration();
  // Auto, low, medium, high, and round again.
  void NextGraphics();

  void refresh();
};

}  // namespace game
