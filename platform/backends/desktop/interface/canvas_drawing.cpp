/*
 * Paints the canvases by walking the interface's elements and handing each enabled image, camera
 * picture and text to its painter. The hovered button is found once before the walk; each button's
 * look then follows from it and from the button held down. A pressed button sinks, and the walk
 * carries that shift down to its descendants by depth. Within an element, components are painted
 * in their own order.
 */
#include "platform/backends/desktop/interface/canvas_drawing.h"

#include <algorithm>
#include <vector>

#include "platform/backends/desktop/interface/paint.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_walk.h"

namespace platform::desktop {

namespace {

ImTextureID textureId(unsigned id) {
  return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id));
}

ButtonLook lookOf(const Button& b, const PointerLook& pointer, const Button* hovered) {
  if (!b.interactable || !b.enabled()) return ButtonLook::Disabled;
  // A held button the pointer has slid off falls back to the hovered look. While one button is
  // held, the others stay normal even under the pointer.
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
    if (t.id) {
      // The texture is cut by the same fraction as the box, so the sprite is not squeezed: with a
      // fill of 0.25, a box 200 wide starting at 100 ends at 150 and shows the sprite's left
      // quarter. A sprite without a texture falls through to the plain rectangle below.
      list.AddImage(textureId(t.id), {box.x0, box.y0}, {cut, box.y1}, {0, 0}, {fill, 1},
                    packColour(colour, opacity));
      return;
    }
  }
  if (fill < 1) list.PushClipRect({box.x0, box.y0}, {cut, box.y1}, true);
  list.AddRectFilled({box.x0, box.y0}, {box.x1, box.y1}, packColour(colour, opacity), rounding);
  if (fill < 1) list.PopClipRect();
}

// A camera's picture filling the box without stretching: what sticks out either way is cut off
// evenly. GL pictures have their first row at the bottom.
void paintCameraPicture(ImDrawList& list, const RawImage& image, const ScreenBox& box,
                        float rounding, float opacity, InterfaceResources& resources) {
  const unsigned id = image.texture && resources.picture ? resources.picture(*image.texture) : 0;
  // With no texture set, no lookup installed or no picture drawn yet, a dark panel stands in,
  // taking only the alpha of the image's colour.
  if (!id) {
    list.AddRectFilled({box.x0, box.y0}, {box.x1, box.y1},
                       packColour({0.08f, 0.09f, 0.16f, 1}, opacity * image.color.a), rounding);
    return;
  }
  const float boxAspect = box.width() / std::max(box.height(), 1.0f);
  const float pictureAspect = static_cast<float>(image.texture->width()) /
                              static_cast<float>(std::max(image.texture->height(), 1));
  float u = 0, v = 0;  // the part cut off at each side, as a fraction of the picture
  // A 200x100 picture in a square box has aspect 2 against 1, so u is 0.25 and the middle half of
  // its width is shown.
  if (pictureAspect > boxAspect)
    u = 0.5f * (1 - boxAspect / pictureAspect);
  else
    v = 0.5f * (1 - pictureAspect / boxAspect);
  list.AddImageRounded(textureId(id), {box.x0, box.y0}, {box.x1, box.y1}, {u, 1 - v}, {1 - u, v},
                       packColour(image.color, opacity), rounding);
}

}  // namespace

void drawCanvases(ImDrawList& list, const Engine& engine, const Vec2& screen,
                  const PointerLook& pointer, InterfaceResources& resources) {
  const Button* hovered = pointer.over ? buttonAt(engine, screen, pointer.at) : nullptr;
  // How far down each level of the walk is drawn: a pressed button takes its children along.
  std::vector<float> drop;
  walkUi(engine, screen, [&](const UiElement& e) {
    // Cuts off what a deeper branch left behind while keeping the ancestors' entries. This relies
    // on the walk giving a parent before its children.
    drop.resize(static_cast<size_t>(e.depth) + 1);
    float down = e.depth > 0 ? drop[static_cast<size_t>(e.depth) - 1] : 0;
    const Button* button = e.object->getComponent<Button>();
    ButtonLook look = ButtonLook::Normal;
    if (button) {
      look = lookOf(*button, pointer, hovered);
      if (look == ButtonLook::Pressed) down += pressDepth(e.box);
    }
    // Stored before the return below, so that an element which paints nothing itself still passes
    // the shift on to its children.
    drop[static_cast<size_t>(e.depth)] = down;
    if (e.opacity <= 0 || e.depth == 0) return;

    ScreenBox box = e.box;
    box.y0 += down;
    box.y1 += down;
    const float rounding = cornerRadius(box, screen, e.pixelsPerUnit);
    for (const auto& c : e.object->components()) {
      if (!c->enabled()) continue;
      if (const auto* image = dynamic_cast<const Image*>(c.get())) {
        // The face is the image without a sprite that the button names as its target graphic; when
        // it names none, each of its images without a sprite counts.
        const bool face = button && !image->sprite &&
                          (!button->targetGraphic || button->targetGraphic.get() == image);
        if (face) {
          ScreenBox up = e.box;  // the face draws its own press
          // Only the button's own press is taken off again; a shift inherited from a parent stays.
          // With a press depth of 4, the label moves down by 4 while the face is handed over at
          // its resting place.
          up.y0 += down - (look == ButtonLook::Pressed ? pressDepth(e.box) : 0);
          up.y1 = up.y0 + e.box.height();
          paintButton(list, up, image->color, look, rounding, e.opacity);
        } else {
          Color colour = image->color;
          // These images do not go through paintButton, so the button's state shows in their
          // colour alone; hovering changes nothing here.
          if (button && look == ButtonLook::Disabled)
            colour = mixColour(colour, {0.5f, 0.5f, 0.55f, colour.a}, 0.6f);
          else if (button && look == ButtonLook::Pressed)
            colour = scaledColour(colour, 0.85f);
          paintImage(list, *image, colour, box, rounding, e.opacity, resources);
        }
      } else if (const auto* raw = dynamic_cast<const RawImage*>(c.get())) {
        paintCameraPicture(list, *raw, box, rounding, e.opacity, resources);
      } else if (const auto* text = dynamic_cast<const Text*>(c.get())) {
        // Font sizes are in canvas units: size 20 at 1.5 pixels per unit is drawn 30 pixels high.
        const float pixels = static_cast<float>(text->fontSize) * e.pixelsPerUnit;
        Color colour = text->color;
        if (button && look == ButtonLook::Disabled) colour = scaledColour(colour, 0.8f);
        paintLabel(list, resources.fonts.forPixels(pixels), pixels, text->text, box,
                   text->alignment, colour, e.opacity);
      }
    }
  });
}

}  // namespace platform::desktop
