/*
 * Draws the labels of world objects as tags on plates, plus crowns for leader markers that have no
 * tag. Labels are collected first, then laid out around the boxes to keep clear, using text widths
 * measured with the interface's own fonts. Free crowns are drawn before the tags, so tags cover
 * them where they meet.
 */
#include "platform/backends/desktop/interface/world_tag_drawing.h"

#include <algorithm>
#include <unordered_set>

#include "platform/backends/desktop/interface/paint.h"
#include "platform/core/scene_object.h"
#include "platform/ui/world_labels.h"
#include "platform/ui/world_tags.h"

namespace platform::desktop {

namespace {

// Widened to pointer size first, because ImTextureID is treated here as a pointer and a GL name is
// a smaller integer.
ImTextureID textureId(unsigned id) {
  return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id));
}

constexpr Color kPlate{0.06f, 0.07f, 0.13f, 0.62f};
constexpr Color kNameColour{0.86f, 0.9f, 1.0f, 1};

// The corners a and b are top left and bottom right. Without the picture, a gold triangle pointing
// down fills the same box.
void drawCrown(ImDrawList& list, const ImVec2& a, const ImVec2& b, float fade,
               InterfaceResources& resources) {
  const auto& crown = resources.sprite("sprites/ui/crown.png");
  if (crown.id)
    list.AddImage(textureId(crown.id), a, b, {0, 0}, {1, 1}, packColour({1, 1, 1, 1}, fade));
  else
    list.AddTriangleFilled({a.x, a.y}, {b.x, a.y}, {(a.x + b.x) / 2, b.y},
                           packColour({1, 0.8f, 0.15f, 1}, fade));
}

void drawTag(ImDrawList& list, const WorldTag& tag, const Vec2& screen,
             InterfaceResources& resources) {
  // Padding is given for a screen 1920 high and scales with height, so it halves at 960.
  const float pad = TagRules{}.padding * screen.y / 1920.0f;
  const ScreenBox& box = tag.box;
  float y = box.y0 + pad;
  // With a first line of 40 pixels the crown is 44 wide and high, the text starts 44 lower, and
  // the plate's top drops by 22. A leader's tag must have at least one line, since front() is
  // read.
  if (tag.leader) {
    // The leader's crown sits on the plate's top edge, over the place.
    const float size = tag.lines.front().pixels * 1.1f;
    const float cx = box.centre().x;
    drawCrown(list, {cx - size / 2, y - size * 0.55f}, {cx + size / 2, y + size * 0.45f}, tag.fade,
              resources);
    y += size;
  }
  const float plateTop = tag.leader ? box.y0 + tag.lines.front().pixels * 1.1f * 0.5f : box.y0;
  list.AddRectFilled({box.x0, plateTop}, {box.x1, box.y1}, packColour(kPlate, tag.fade),
                     pad * 1.2f);
  bool first = true;
  for (const TagLine& line : tag.lines) {
    const ScreenBox lineBox{box.x0, y, box.x1, y + line.pixels};
    // The first line keeps its label's own colour; the lines after it share the name colour.
    const Color colour = first ? line.text->color : kNameColour;
    paintLabel(list, resources.fonts.forPixels(line.pixels), line.pixels, line.text->text, lineBox,
               TextAlignment::Center, colour, tag.fade);
    y += line.pixels + pad;
    first = false;
  }
}

}  // namespace

void drawWorldLabels(ImDrawList& list, const Engine& engine, const Vec2& screen,
                     InterfaceResources& resources) {
  const std::vector<WorldLabel> labels = worldLabels(engine, screen);
  // Picks the font by the same rule as drawTag, so the layout's widths match the text drawn. The
  // huge limit and the zero turn off clipping and wrapping; without a font the width is estimated.
  const MeasureText measure = [&resources](std::string_view text, float pixels) {
    ImFont* font = resources.fonts.forPixels(pixels);
    if (!font) return estimateTextWidth(text, pixels);
    return font->CalcTextSizeA(pixels, 1e9f, 0, text.data(), text.data() + text.size()).x;
  };
  // Tags keep clear of the interface and of the runner the camera keeps in view.
  std::vector<ScreenBox> keepClear = drawnInterfaceBoxes(engine, screen);
  if (const auto runner = keptInViewBox(engine, screen)) keepClear.push_back(*runner);
  const std::vector<WorldTag> tags = layOutTags(labels, keepClear, screen, measure);

  // A crown whose runner has a tag (shown or left out) goes with the tag.
  std::unordered_set<const SceneObject*> tagged;
  // Records the object two levels above each text label, to be compared with the runner found for
  // a marker below.
  for (const WorldLabel& label : labels)
    if (label.kind == WorldLabel::Kind::Text && label.object && label.object->parent())
      tagged.insert(label.object->parent()->parent());
  const float screenScale = screen.y / 1920.0f;
  for (const WorldLabel& label : labels) {
    if (label.kind != WorldLabel::Kind::LeaderMarker || !label.object) continue;
    if (tagged.count(runnerOfMarker(*label.object))) continue;
    // The crown over a runner without a tag (the player's own), where the marker is.
    const float nearness = std::clamp(10.0f / std::max(label.depth, 0.1f), 0.6f, 1.0f);
    const float half = 34 * screenScale * nearness;
    drawCrown(list, {label.at.x - half, label.at.y - half}, {label.at.x + half, label.at.y + half},
              label.fade, resources);
  }
  // Farthest first, so that the nearest lies on top where plates touch.
  for (auto it = tags.rbegin(); it != tags.rend(); ++it) drawTag(list, *it, screen, resources);
}

}  // namespace platform::desktop
