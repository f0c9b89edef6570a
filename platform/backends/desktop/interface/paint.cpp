/*
 * Draws buttons and labels as layers of plain ImGui shapes and text. Shades are derived from one
 * base colour by scaling or mixing, and packColour() clamps the result as it goes to the draw
 * list. Sizes such as the press depth and the outline grow with the box or the text, with a
 * minimum in pixels so that they stay visible on small screens.
 */
#include "platform/backends/desktop/interface/paint.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

namespace {

// NaN is tested first because std::clamp would hand it back unchanged.
float unit(float v) {
  return std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

ImU32 packColour(const Color& c, float opacity) {
  // Alpha and opacity are clamped before they are multiplied, so alpha 2 at opacity 0.5 gives 0.5
  // and not 1.
  return ImGui::ColorConvertFloat4ToU32(
      {unit(c.r), unit(c.g), unit(c.b), unit(c.a) * unit(opacity)});
}

Color scaledColour(const Color& c, float f) {
  // Above 1 the factor mixes towards white by the excess: 1.12 moves a channel of 0.5 to 0.56.
  // Plain multiplication would leave zero channels dark.
  if (f <= 1) return {unit(c.r) * f, unit(c.g) * f, unit(c.b) * f, c.a};
  return mixColour({unit(c.r), unit(c.g), unit(c.b), c.a}, {1, 1, 1, c.a}, f - 1);
}

Color mixColour(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

float cornerRadius(const ScreenBox& box, const Vec2& screen, float pixelsPerUnit) {
  // One pixel of slack lets a panel that misses the full screen size by rounding still count as
  // covering it.
  if (box.width() >= screen.x - 1 && box.height() >= screen.y - 1) return 0;
  // At one pixel per unit a 300 x 100 box gets min(150, 30, 36) = 30, while taller boxes stop at
  // 36.
  return std::min({box.width() * 0.5f, box.height() * 0.3f, 36 * pixelsPerUnit});
}

float pressDepth(const ScreenBox& box) {
  return std::max(2.0f, box.height() * 0.07f);
}

void paintButton(ImDrawList& list, const ScreenBox& box, const Color& colour, ButtonLook look,
                 float rounding, float opacity) {
  Color face = colour;
  switch (look) {
    case ButtonLook::Hovered:
      face = scaledColour(colour, 1.12f);
      break;
    case ButtonLook::Pressed:
      face = scaledColour(colour, 0.85f);
      break;
    case ButtonLook::Disabled: {
      // The weighted sum is the colour's perceived brightness. Mixing it half and half with a
      // bluish grey removes the button's hue but keeps light buttons lighter than dark ones.
      const float grey = 0.3f * unit(colour.r) + 0.59f * unit(colour.g) + 0.11f * unit(colour.b);
      face = mixColour({grey, grey, grey, colour.a}, {0.45f, 0.45f, 0.5f, colour.a}, 0.5f);
      break;
    }
    case ButtonLook::Normal:
      break;
  }
  // Layers go from back to front. For a box 100 high the edge shows 7 px below the face and the
  // shadow 4.2 px further. Pressed, the face moves down those 7 px and covers the edge exactly.
  const float depth = pressDepth(box);
  const bool pressed = look == ButtonLook::Pressed;
  // The lower edge: the face's own colour, darker, showing below it.
  const ImVec2 lo{box.x0, box.y0 + depth}, hi{box.x1, box.y1 + depth};
  list.AddRectFilled({lo.x, lo.y + depth * 0.6f}, {hi.x, hi.y + depth * 0.6f},
                     packColour({0, 0, 0, 0.25f}, opacity), rounding);  // soft shadow
  list.AddRectFilled(lo, hi, packColour(scaledColour(face, 0.62f), opacity), rounding);
  const float down = pressed ? depth : 0;
  const ImVec2 a{box.x0, box.y0 + down}, b{box.x1, box.y1 + down};
  list.AddRectFilled(a, b, packColour(face, opacity), rounding);
  // A lighter upper half reads as a raised, glossy face.
  const float inset = std::max(2.0f, box.height() * 0.06f);
  list.AddRectFilled({a.x + inset, a.y + inset}, {b.x - inset, a.y + box.height() * 0.48f},
                     packColour(scaledColour(face, 1.22f), opacity * 0.55f),
                     std::max(0.0f, rounding - inset), ImDrawFlags_RoundCornersTop);
}

void paintLabel(ImDrawList& list, ImFont* font, float pixels, std::string_view text,
                const ScreenBox& box, TextAlignment alignment, const Color& colour, float opacity) {
  // Written as !(pixels > 0) so that a NaN size is turned away too.
  if (text.empty() || !(pixels > 0) || !font) return;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // The end pointer is passed along because a string_view need not end in a zero byte. A wrap
  // width of 0 keeps the text from being wrapped.
  const ImVec2 size = font->CalcTextSizeA(pixels, 1e9f, 0, begin, end);
  float x = box.x0 + (box.width() - size.x) * 0.5f;
  if (alignment == TextAlignment::Left) x = box.x0;
  if (alignment == TextAlignment::Right) x = box.x1 - size.x;
  // Whole pixels keep the glyphs sharp.
  const ImVec2 at{std::round(x), std::round(box.y0 + (box.height() - size.y) * 0.5f)};

  const float light = 0.3f * unit(colour.r) + 0.59f * unit(colour.g) + 0.11f * unit(colour.b);
  if (light > 0.5f) {
    // Text 40 px high gets an outline of 2.2 px and a shadow about 4 px down. The outline is eight
    // dark copies around the text, with the diagonals at 0.7 so that they lie about as far out as
    // the straight ones.
    const float t = std::max(1.0f, pixels * 0.055f);
    const ImU32 dark = packColour({0.08f, 0.06f, 0.14f, 0.9f * unit(colour.a)}, opacity);
    list.AddText(font, pixels, {at.x, at.y + t * 1.8f},
                 packColour({0, 0, 0, 0.35f * unit(colour.a)}, opacity), begin, end);
    static const float ring[8][2] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                     {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
    for (const auto& o : ring)
      list.AddText(font, pixels, {at.x + o[0] * t, at.y + o[1] * t}, dark, begin, end);
  }
  list.AddText(font, pixels, at, packColour(colour, opacity), begin, end);
}

}  // namespace platform::desktop
