/*
 * Paints the interface into an ImGui draw list: drawCanvases() the canvas elements,
 * drawWorldLabels() the labels that follow points in the scene. drawCanvases() finds the hovered
 * button once, then walks the elements; for each it settles the button's look and its downward
 * shift before painting images and texts in component order. Sprites and fonts come from the
 * InterfaceResources passed in, and a sprite without a texture is replaced by a plain shape. Later
 * entries cover earlier ones, so the order of calls decides what lies on top.
 */
#include "platform/backends/desktop/interface/canvas_drawing.h"

#include <algorithm>
#include <vector>

#include "platform/backends/desktop/interface/paint.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_walk.h"
#include "platform/ui/world_labels.h"

namespace platform::desktop {

namespace {

ImTextureID textureId(unsigned id) {
  return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id));
}

// A held button looks pressed only while the pointer is on it and hovered once the pointer has
// slid off. While one button is held, no other reacts to the pointer.
ButtonLook lookOf(const Button& b, const PointerLook& pointer, const Button* hovered) {
  if (!b.interactable || !b.enabled()) return ButtonLook::Disabled;
  if (pointer.pressed == &b) return hovered == &b ? ButtonLook::Pressed : ButtonLook::Hovered;
  if (hovered == &b && !pointer.pressed) return ButtonLook::Hovered;
  return ButtonLook::Normal;
}

void paintImage(ImDrawList& list, const Image& image, const Color& colour, const ScreenBox& box,
                float rounding, float opacity, InterfaceResources& resources) {
  const float fill = Image::clampFill(image.fillAmount);
  if (fill <= 0) return;
  // Filled from the left: the bar's right part is cut off, its left end keeps its shape.
  const float cut = box.x0 + box.width() * fill;
  if (image.sprite) {
    const auto& t = resources.sprite(image.sprite.name);
    // The texture is cut together with the box: a fill of 0.25 on a 200 pixel box shows the left
    // 50 pixels with u from 0 to 0.25, so nothing is squeezed. Without a texture the plain box
    // below is drawn.
    if (t.id) {
      list.AddImage(textureId(t.id), {box.x0, box.y0}, {cut, box.y1}, {0, 0}, {fill, 1},
                    packColour(colour, opacity));
      return;
    }
  }
  if (fill < 1) list.PushClipRect({box.x0, box.y0}, {cut, box.y1}, true);
  list.AddRectFilled({box.x0, box.y0}, {box.x1, box.y1}, packColour(colour, opacity), rounding);
  if (fill < 1) list.PopClipRect();
}

}  // namespace

void drawCanvases(ImDrawList& list, const Engine& engine, const Vec2& screen,
                  const PointerLook& pointer, InterfaceResources& resources) {
  const Button* hovered = pointer.over ? buttonAt(engine, screen, pointer.at) : nullptr;
  // How far down each level of the walk is drawn: a pressed button takes its children along.
  std::vector<float> drop;
  walkUi(engine, screen, [&](const UiElement& e) {
    // Relies on the walk visiting parents before their children. An element at depth 2 reads its
    // parent's shift from drop[1], and going back up drops the deeper entries.
    drop.resize(static_cast<size_t>(e.depth) + 1);
    float down = e.depth > 0 ? drop[static_cast<size_t>(e.depth) - 1] : 0;
    const Button* button = e.object->getComponent<Button>();
    ButtonLook look = ButtonLook::Normal;
    if (button) {
      look = lookOf(*button, pointer, hovered);
      if (look == ButtonLook::Pressed) down += pressDepth(e.box);
    }
    // Stored before the return below, so that elements which are not painted still pass the shift
    // on to their children.
    drop[static_cast<size_t>(e.depth)] = down;
    if (e.opacity <= 0 || e.depth == 0) return;

    ScreenBox box = e.box;
    box.y0 += down;
    box.y1 += down;
    const float rounding = cornerRadius(box, screen, e.pixelsPerUnit);
    for (const auto& c : e.object->components()) {
      if (!c->enabled()) continue;
      if (const auto* image = dynamic_cast<const Image*>(c.get())) {
        // The face is the button's target graphic, or any of its images when none is set. An image
        // with a sprite is never the face and goes through paintImage().
        const bool face = button && !image->sprite &&
                          (!button->targetGraphic || button->targetGraphic.get() == image);
        if (face) {
          ScreenBox up = e.box;  // the face draws its own press
          // With 4 pixels from a pressed ancestor and 6 of its own, down is 10 and the face is
          // moved by 4 here.
          up.y0 += down - (look == ButtonLook::Pressed ? pressDepth(e.box) : 0);
          up.y1 = up.y0 + e.box.height();
          paintButton(list, up, image->color, look, rounding, e.opacity);
        } else {
          Color colour = image->color;
          if (button && look == ButtonLook::Disabled)
            colour = mixColour(colour, {0.5f, 0.5f, 0.55f, colour.a}, 0.6f);
          else if (button && look == ButtonLook::Pressed)
            colour = scaledColour(colour, 0.85f);
          paintImage(list, *image, colour, box, rounding, e.opacity, resources);
        }
      } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
        const float pixels = static_cast<float>(text->fontSize) * e.pixelsPerUnit;
        Color colour = text->color;
        if (button && look == ButtonLook::Disabled) colour = scaledColour(colour, 0.8f);
        paintLabel(list, resources.fonts.forPixels(pixels), pixels, text->text, box,
                   text->alignment, colour, e.opacity);
      }
    }
  });
}

void drawWorldLabels(ImDrawList& list, const Engine& engine, const Vec2& screen,
                     InterfaceResources& resources) {
  const float screenScale = screen.y / 1920.0f;  // labels are sized for a 1080 x 1920 screen
  // Up to depth 10 nearness is 1, at 12.5 it is 0.8, and from about 16.7 on it stays at 0.6. The
  // floor of 0.1 keeps the division away from zero and negative depths.
  for (const WorldLabel& label : worldLabels(engine, screen)) {
    // Nearer labels a little larger, far ones smaller, within readable bounds.
    const float nearness = std::clamp(10.0f / std::max(label.depth, 0.1f), 0.6f, 1.0f);
    if (label.kind == WorldLabel::Kind::LeaderMarker) {
      const auto& crown = resources.sprite("sprites/ui/crown.png");
      // The leader's crown, floating where the marker is, over the runner's head.
      const float half = 34 * screenScale * nearness;
      const float y = label.at.y;
      const ImVec2 a{label.at.x - half, y - half}, b{label.at.x + half, y + half};
      if (crown.id)
        list.AddImage(textureId(crown.id), a, b, {0, 0}, {1, 1},
                      packColour({1, 1, 1, 1}, label.fade));
      else
        list.AddTriangleFilled({a.x, a.y}, {b.x, a.y}, {label.at.x, b.y},
                               packColour({1, 0.8f, 0.15f, 1}, label.fade));
      // Leader markers end here, so label.text is read only for the other kinds, which must have
      // it set.
      continue;
    }
    const float pixels = static_cast<float>(label.text->fontSize) * 1.2f * screenScale * nearness;
    // The box is symmetric about label.at, so centred text sits on that point. Its 800 pixel width
    // does not scale with the screen.
    const ScreenBox box{label.at.x - 400, label.at.y - pixels, label.at.x + 400,
                        label.at.y + pixels};
    paintLabel(list, resources.fonts.forPixels(pixels), pixels, label.text->text, box,
               TextAlignment::Center, label.text->color, label.fade);
  }
}

}  // namespace platform::desktop
