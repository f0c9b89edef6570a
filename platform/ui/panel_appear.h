#pragma once
// A panel that appears rather than pops in: each time it is shown, its CanvasGroup fades in
// from `fromAlpha` and its scale grows from `fromScale` to 1 over `duration` real seconds (the
// end panel appears while game time stands still), after holding at `fromAlpha` for `delay`
// real seconds (the end panel lets the win's burst be seen first). It never starts fully
// transparent, so a press in its first frame is not lost.
#include "platform/core/component.h"

namespace platform {

class PanelAppear : public Component {
  ROOFTOP_COMPONENT(PanelAppear)
 public:
  float duration = 0.18f;  // real seconds
  float fromAlpha = 0.2f;
  float fromScale = 0.94f;
  float delay = 0;  // real seconds

  void onEnable() override;
  void update() override;

  // 0 as the panel is shown, 1 once it has fully appeared.
  float progress() const { return progress_; }

 private:
  void apply();
  float progress_ = 1;
  float waited_ = 0;
};

}  // namespace platform
