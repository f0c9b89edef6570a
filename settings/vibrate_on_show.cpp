/*
 * Vibrates the device for the set number of milliseconds whenever the component is enabled,
 * provided the player's vibration setting is on and the device can vibrate.
 */
#include "settings/vibrate_on_show.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/services/vibration.h"
#include "platform/settings/settings.h"

namespace game {

ROOFTOP_DEFINE_COMPONENT(VibrateOnShow)

void VibrateOnShow::describe(platform::Describe<VibrateOnShow>& d) {
  d.field("milliseconds", &VibrateOnShow::milliseconds, {1, 1000});
}

void VibrateOnShow::onEnable() {
  auto& e = engine();
  if (e.settings().values().vibration && e.vibration().available())
    e.vibration().vibrate(milliseconds);
}

}  // namespace game
