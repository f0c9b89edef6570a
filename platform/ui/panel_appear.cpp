/*
 * Drives a fade and a growth from one progress value. Enabling resets it and applies the starting
 * look at once; each update then uses up the delay before advancing progress by unscaled time.
 */
#include "platform/ui/panel_appear.h"

#include <algorithm>
#include <cmath>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas_group.h"

namespace platform {

ROOFTOP_DEFINE_COMPONENT(PanelAppear)

void PanelAppear::describe(Describe<PanelAppear>& d) {
  d.field("duration", &PanelAppear::duration);
  d.field("fromAlpha", &PanelAppear::fromAlpha);
  d.field("fromScale", &PanelAppear::fromScale);
  d.field("delay", &PanelAppear::delay);
}

void PanelAppear::onEnable() {
  // With neither a duration nor a delay, progress starts at 1 and update has nothing to do.
  progress_ = duration > 0 || delay > 0 ? 0 : 1;
  waited_ = 0;
  apply();
}

void PanelAppear::update() {
  if (progress_ >= 1) return;
  const float dt = engine().time().unscaledDeltaTime();
  // An infinite delay is skipped, as waiting for it would never end.
  if (waited_ < delay && std::isfinite(delay)) {
    waited_ += std::max(dt, 0.0f);
    return;
  }
  const float step = dt / duration;
  // A zero duration makes the step infinite or NaN, which completes the appearance at once.
  progress_ = std::isfinite(step) ? std::min(1.0f, progress_ + std::max(step, 0.0f)) : 1.0f;
  apply();
}

// Eased out: quick at first, settling gently.
void PanelAppear::apply() {
  // Halfway, 0.5 eases to 0.75, so a start alpha of 0.2 has reached 0.8.
  const float t = 1 - (1 - progress_) * (1 - progress_);
  const float alpha = std::clamp(fromAlpha, 0.01f, 1.0f);
  if (auto* group = getComponent<CanvasGroup>()) group->alpha = alpha + (1 - alpha) * t;
  const float scale = fromScale + (1 - fromScale) * t;
  object().setLocalScale({scale, scale, 1});
}

}  // namespace platform
