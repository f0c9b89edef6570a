#pragma once
// The interface's drawing vocabulary on an ImGui draw list: clamped colours, rounded panels,
// game buttons and outlined labels. Positions in pixels, origin top left.
#include <imgui.h>

#include <string_view>

#include "platform/core/math.h"
#include "platform/ui/screen_box.h"
#include "platform/ui/text.h"

namespace platform::desktop {

// Each component clamped to 0..1 (a colour written above 1 draws as full), alpha times `opacity`.
ImU32 packColour(const Color& c, float opacity = 1);
Color scaledColour(const Color& c, float factor);  // darker below 1, lighter above, alpha kept
Color mixColour(const Color& a, const Color& b, float t);

inline ImVec2 toIm(const Vec2& v) {
  return {v.x, v.y};
}

// Rounded corners for an element of that size: none for a panel covering the screen.
float cornerRadius(const ScreenBox& box, const Vec2& screenPixels, float pixelsPerUnit);

enum class ButtonLook { Normal, Hovered, Pressed, Disabled };
// How far a pressed button (and everything on it) moves down, in pixels.
float pressDepth(const ScreenBox& box);
// A rounded face with a darker lower edge; pressed, it sits down on that edge. Disabled, it is
// greyed. `colour` is the button's own (its Image's) colour.
void paintButton(ImDrawList& list, const ScreenBox& box, const Color& colour, ButtonLook look,
                 float rounding, float opacity);

// One line of text in `box`: across by `alignment`, centred from top to bottom. Light text gets
// a dark outline and a drop shadow so it reads on the sky; dark text is drawn plain.
void paintLabel(ImDrawList& list, ImFont* font, float pixels, std::string_view text,
                const ScreenBox& box, TextAlignment alignment, const Color& colour, float opacity);

}  // namespace platform::desktop
