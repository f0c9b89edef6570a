#include "platform/backends/desktop/interface/video_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/backends/desktop/interface/paint.h"

namespace platform::desktop {

namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

VideoOverlayLayout videoOverlayLayout(const StandInVideo& video, const Vec2& screen) {
  // The smaller ratio is taken so that the parts fit both ways: a 540 x 1920 screen gives 0.5.
  const float u = std::min(screen.x / 1080.0f, screen.y / 1920.0f);  // 1 on a 1080 x 1920 screen
  VideoOverlayLayout l;
  if (video.kind() == StandInVideo::Kind::Rewarded) {
    // A square in the top right corner: on a 1080 x 1920 screen it runs from (912, 48) to (1032,
    // 168).
    const float size = 120 * u, margin = 48 * u;
    l.closeButton = {screen.x - margin - size, margin, screen.x - margin, margin + size};
  } else {
    // A wide button in the bottom right corner: on a 1080 x 1920 screen it runs from (716, 1736)
    // to (1016, 1856).
    const float w = 300 * u, h = 120 * u, margin = 64 * u;
    l.closeButton = {screen.x - margin - w, screen.y - margin - h, screen.x - margin,
                     screen.y - margin};
  }
  l.ringCentre = {screen.x * 0.5f, screen.y * 0.56f};
  l.ringRadius = 150 * u;
  return l;
}

void drawVideoOverlay(ImDrawList& list, const StandInVideo& video, const Vec2& screen,
                      InterfaceResources& resources) {
  const VideoOverlayLayout l = videoOverlayLayout(video, screen);
  // Recovers the layout's scale from the ring, whose radius is 150 * u.
  const float u = l.ringRadius / 150;
  // The "video": a dusk gradient with slow diagonal bands drifting across.
  list.AddRectFilledMultiColor({0, 0}, {screen.x, screen.y}, packColour({0.16f, 0.1f, 0.3f, 1}),
                               packColour({0.16f, 0.1f, 0.3f, 1}),
                               packColour({0.85f, 0.4f, 0.2f, 1}),
                               packColour({0.85f, 0.4f, 0.2f, 1}));
  // The pattern repeats every two band widths, 320 px when u is 1, so wrapping the shift there
  // shows no jump.
  const float band = 160 * u, shift = std::fmod(video.elapsed() * 90 * u, band * 2);
  // Each band leans right by a full screen height from bottom to top. Starting that far to the
  // left, and one period more, keeps the top left corner covered at any shift.
  for (float x = -screen.y - band * 2 + shift; x < screen.x; x += band * 2)
    list.AddQuadFilled({x, screen.y}, {x + band, screen.y}, {x + band + screen.y, 0},
                       {x + screen.y, 0}, packColour({1, 1, 1, 0.05f}));

  const bool rewarded = video.kind() == StandInVideo::Kind::Rewarded;
  const ScreenBox title{0, screen.y * 0.22f, screen.x, screen.y * 0.22f + 120 * u};
  paintLabel(list, resources.fonts.forPixels(72 * u), 72 * u,
             rewarded ? "REWARD VIDEO" : "A SHORT BREAK", title, TextAlignment::Center,
             {1, 1, 1, 1}, 1);
  const ScreenBox hint{0, title.y1, screen.x, title.y1 + 80 * u};
  paintLabel(list, resources.fonts.forPixels(40 * u), 40 * u,
             rewarded ? "WATCH TO THE END FOR YOUR REWARD" : "THE RACE GOES ON IN A MOMENT", hint,
             TextAlignment::Center, {1, 0.9f, 0.7f, 1}, 1);

  // The ring: a dark track, the share played in the accent colour, the seconds in the middle.
  const ImVec2 c = toIm(l.ringCentre);
  const float r = l.ringRadius, thick = 26 * u;
  list.AddCircleFilled(c, r + thick, packColour({0, 0, 0, 0.35f}), 64);
  list.AddCircle(c, r, packColour({1, 1, 1, 0.18f}), 64, thick);
  // With y pointing down, -pi/2 is the top of the ring and growing angles run clockwise, so a
  // progress of 0.25 ends at three o'clock. The clamp stops the arc at one full turn.
  const float start = -kPi / 2;
  list.PathArcTo(c, r, start, start + 2 * kPi * std::clamp(video.progress(), 0.0f, 1.0f), 64);
  list.PathStroke(packColour({1, 0.55f, 0.1f, 1}), 0, thick);
  const std::string seconds = std::to_string(video.secondsLeft());
  paintLabel(list, resources.fonts.forPixels(128 * u), 128 * u, seconds,
             {c.x - r, c.y - r, c.x + r, c.y + r}, TextAlignment::Center, {1, 1, 1, 1}, 1);

  if (!video.canClose()) return;
  const ScreenBox& b = l.closeButton;
  if (rewarded) {
    const auto& mark = resources.sprite("sprites/ui/close.png");
    if (mark.id) {
      // The texture number is widened to pointer size before it is cast to ImGui's handle type.
      list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(mark.id)), {b.x0, b.y0},
                    {b.x1, b.y1});
    } else {
      // Without the picture, a disc and two crossed lines stand in for it. On a button 120 wide, k
      // is 24, so the cross spans 48 px.
      list.AddCircleFilled(toIm(b.centre()), b.width() / 2, packColour({0.15f, 0.15f, 0.2f, 0.9f}));
      const float k = b.width() * 0.2f;
      const ImVec2 m = toIm(b.centre());
      list.AddLine({m.x - k, m.y - k}, {m.x + k, m.y + k}, packColour({1, 1, 1, 1}), 10 * u);
      list.AddLine({m.x + k, m.y - k}, {m.x - k, m.y + k}, packColour({1, 1, 1, 1}), 10 * u);
    }
  } else {
    paintButton(list, b, {0.2f, 0.2f, 0.26f, 0.92f}, ButtonLook::Normal, b.height() * 0.3f, 1);
    paintLabel(list, resources.fonts.forPixels(52 * u), 52 * u, "SKIP >", b, TextAlignment::Center,
               {1, 1, 1, 1}, 1);
  }
}

}  // namespace platform::desktop
