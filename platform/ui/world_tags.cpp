/*
 * Groups world labels by their parent object into tags, sizes each tag by its distance, and places
 * them nearest first where they fit on the screen without covering the interface or each other.
 * The layout works only from the labels, boxes, rules and measuring callback it is given. The last
 * two functions compute boxes from the live scene, in the same pixel coordinates: one around the
 * points a camera's rule keeps in view, one for each interface element that draws something.
 */
#include "platform/ui/world_tags.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/engine.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/see_through_rule.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_walk.h"

namespace platform {

namespace {

constexpr float kReferenceHeight = 1920;  // the sizes of TagRules are for this screen height
constexpr float kCrownShare = 1.1f;       // the crown's height, in place lines

// Strict comparisons: boxes that merely share an edge do not overlap.
bool overlaps(const ScreenBox& a, const ScreenBox& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool inside(const ScreenBox& box, const Vec2& screen, float margin) {
  return box.x0 >= margin && box.y0 >= margin && box.x1 <= screen.x - margin &&
         box.y1 <= screen.y - margin;
}

// The texts of one holder as `worldLabels` found them, in child order.
struct Gathered {
  const SceneObject* holder;
  std::vector<const WorldLabel*> texts;
};

// Groups come out in the order their first text appears. A text without a parent matches no group
// and gets one of its own. The groups point into `labels`, which must outlive them.
std::vector<Gathered> gatherByHolder(const std::vector<WorldLabel>& labels) {
  std::vector<Gathered> out;
  for (const WorldLabel& label : labels) {
    if (label.kind != WorldLabel::Kind::Text || !label.object) continue;
    const SceneObject* holder = label.object->parent();
    auto it = std::find_if(out.begin(), out.end(),
                           [&](const Gathered& g) { return holder && g.holder == holder; });
    if (it == out.end()) {
      out.push_back({holder, {}});
      // Taken afresh because push_back may have moved the storage.
      it = out.end() - 1;
    }
    it->texts.push_back(&label);
  }
  return out;
}

}  // namespace

// Counts bytes, not characters, so an accented letter in UTF-8 counts at least twice. Four plain
// letters at 50 pixels give 4 * 50 * 0.68 = 136.
float estimateTextWidth(std::string_view text, float pixels) {
  return static_cast<float>(text.size()) * pixels * 0.68f;
}

// Climbs two levels, marker to holder to runner. layOutTags compares the result with the parent of
// a text's holder to tell which tag is the leader's.
const SceneObject* runnerOfMarker(const SceneObject& marker) {
  const SceneObject* holder = marker.parent();
  return holder ? holder->parent() : nullptr;
}

std::vector<WorldTag> layOutTags(const std::vector<WorldLabel>& labels,
                                 const std::vector<ScreenBox>& keepClear, const Vec2& screen,
                                 const MeasureText& measure, const TagRules& rules) {
  std::unordered_set<const SceneObject*> leaders;
  for (const WorldLabel& label : labels)
    if (label.kind == WorldLabel::Kind::LeaderMarker && label.object)
      leaders.insert(runnerOfMarker(*label.object));

  const float screenScale = screen.y / kReferenceHeight;
  std::vector<WorldTag> candidates;
  for (const Gathered& g : gatherByHolder(labels)) {
    WorldTag tag;
    tag.holder = g.holder;
    // A group is created together with its first text, so front() is valid here and below.
    tag.depth = g.texts.front()->depth;
    tag.fade = 0;
    Vec2 anchor = g.texts.front()->at;
    for (const WorldLabel* t : g.texts) {
      tag.depth = std::min(tag.depth, t->depth);
      // The tag takes the depth of its nearest text and the fade of its most visible one.
      tag.fade = std::max(tag.fade, t->fade);
      if (t->at.y > anchor.y) anchor = t->at;  // the lowest line's point carries the tag
    }
    // Too near: the tag would be large and lie over the runners beside the camera.
    if (!(tag.depth >= rules.nearest)) continue;

    // Twice the depth halves the size until a limit is met. The limits apply before the screen's
    // scale, so they too grow with the screen.
    const float scale =
        std::clamp(rules.sizeDepth / tag.depth, rules.smallestScale, rules.largestScale) *
        screenScale;
    for (const WorldLabel* t : g.texts) {
      if (t->text->text.empty()) continue;  // not written yet: no line
      // The first text that is not empty gets the place size and the later ones the name size.
      const float pixels = (tag.lines.empty() ? rules.placePixels : rules.namePixels) * scale;
      tag.lines.push_back({t->text, pixels, measure(t->text->text, pixels)});
    }
    if (tag.lines.empty()) continue;

    // Padding follows the screen's height but not the tag's distance.
    const float pad = rules.padding * screenScale;
    float width = 0, height = pad;
    for (const TagLine& line : tag.lines) {
      width = std::max(width, line.width);
      // One pad lies above the first line and one below each line: lines of 40 and 30 with a pad
      // of 5 make 5 + 45 + 35 = 85.
      height += line.pixels + pad;
    }
    tag.leader = g.holder && leaders.count(g.holder->parent()) > 0;
    if (tag.leader) height += tag.lines.front().pixels * kCrownShare;
    width += 2 * pad;
    // The anchor is the middle of the bottom edge, so extra lines and the crown grow the tag
    // upwards.
    tag.box = {anchor.x - width / 2, anchor.y - height, anchor.x + width / 2, anchor.y};
    candidates.push_back(std::move(tag));
  }

  // Nearest first: a nearer tag keeps its place, a farther one under it is left out.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const WorldTag& a, const WorldTag& b) { return a.depth < b.depth; });
  // The top bar is a band across the screen down to the lowest of the boxes that hang from the
  // top (the stage, the coins, the progress bar, the place); a panel reaching further down is no
  // part of it.
  float topBar = 0;
  // On a screen 1920 high, a box counts when it starts above 480 and is less than 960 tall.
  for (const ScreenBox& b : keepClear)
    if (b.y0 < screen.y * 0.25f && b.height() < screen.y * 0.5f) topBar = std::max(topBar, b.y1);
  std::vector<WorldTag> placed;
  for (WorldTag& tag : candidates) {
    if (!inside(tag.box, screen, rules.edgeMargin * screenScale)) continue;
    // Stricter than the overlap test below: a tag in a gap between two top boxes is dropped as
    // well.
    if (tag.box.y0 < topBar) continue;
    auto touches = [&](const ScreenBox& b) { return overlaps(tag.box, b); };
    if (std::any_of(keepClear.begin(), keepClear.end(), touches)) continue;
    if (std::any_of(placed.begin(), placed.end(),
                    [&](const WorldTag& other) { return touches(other.box); }))
      continue;
    // Only placed tags block farther ones; a rejected tag leaves its room free.
    placed.push_back(std::move(tag));
  }
  return placed;
}

// The first active camera that draws to the screen decides alone: if it has no active rule the
// result is empty, and later cameras are not tried.
std::optional<ScreenBox> keptInViewBox(const Engine& engine, const Vec2& screen) {
  for (const Camera* camera : engine.findObjectsOfType<Camera>()) {
    if (!camera->isActiveAndEnabled() || camera->targetTexture) continue;
    const SeeThroughRule* keep = nullptr;
    for (const auto& c : camera->object().components())
      if (auto* rule = dynamic_cast<const SeeThroughRule*>(c.get());
          rule && c->isActiveAndEnabled())
        keep = rule;
    if (!keep) return std::nullopt;
    const CameraView view(camera->object(), camera->fieldOfView, screen);
    std::optional<ScreenBox> box;
    for (const Vec3& p : keep->keptInView()) {
      const auto seen = view.project(p);
      if (!seen) continue;
      // The first visible point seeds the box, so it does not stretch to the screen's origin. With
      // no visible point it stays empty.
      if (!box) box = ScreenBox{seen->at.x, seen->at.y, seen->at.x, seen->at.y};
      box->x0 = std::min(box->x0, seen->at.x);
      box->y0 = std::min(box->y0, seen->at.y);
      box->x1 = std::max(box->x1, seen->at.x);
      box->y1 = std::max(box->y1, seen->at.y);
    }
    return box;
  }
  return std::nullopt;
}

std::vector<ScreenBox> drawnInterfaceBoxes(const Engine& engine, const Vec2& screen) {
  std::vector<ScreenBox> out;
  constexpr float kUnseen = 0.01f;
  walkUi(engine, screen, [&](const UiElement& e) {
    // The negated comparison also drops an element whose opacity is NaN.
    if (!(e.opacity > kUnseen)) return;
    const Image* image = e.object->getComponent<Image>();
    const Text* text = e.object->getComponent<Text>();
    const bool drawsImage = image && image->enabled() && image->color.a > kUnseen &&
                            Image::clampFill(image->fillAmount) > 0;
    const bool drawsText =
        text && text->enabled() && !text->text.empty() && text->color.a > kUnseen;
    // An element with both a picture and a text adds one box, and a partly filled picture still
    // counts with its whole rectangle.
    if (drawsImage || drawsText) out.push_back(e.box);
  });
  return out;
}

}  // namespace platform
