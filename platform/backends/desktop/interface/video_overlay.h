#pragma once
// The stand-in video on the screen: a full-screen picture that moves, a ring filling over the
// 5 seconds around the seconds left, and the close (rewarded) or skip (interstitial) button.
#include <imgui.h>

#include "platform/backends/desktop/interface/interface_resources.h"
#include "platform/services/stand_in_video.h"
#include "platform/ui/screen_box.h"

namespace platform::desktop {

struct VideoOverlayLayout {
  ScreenBox closeButton;  // top right (rewarded); the skip button bottom right (interstitial)
  Vec2 ringCentre;
  float ringRadius = 0;
};

VideoOverlayLayout videoOverlayLayout(const StandInVideo& video, const Vec2& screenPixels);

void drawVideoOverlay(ImDrawList& list, const StandInVideo& video, const Vec2& screenPixels,
                      InterfaceResources& resources);

}  // namespace platform::desktop
