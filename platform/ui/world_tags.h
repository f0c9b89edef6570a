#pragma once
// The rivals' tags as the race shows them. The world texts of one label holder (the children of
// one object) make one compact tag, its lines in child order: the place over the name. A tag is
// left out where it would not help: too near the camera, cut by the screen's edge, over the
// interface (the top bar, the place, a panel), or where a nearer tag already stands. Its size
// follows its distance between a readable smallest and a largest.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/screen_box.h"
#include "platform/ui/world_labels.h"

namespace platform {

struct TagLine {
  const Text* text = nullptr;
  float pixels = 0;  // the height of the line's letters
  float width = 0;   // the width of its text at that height
};

struct WorldTag {
  const SceneObject* holder = nullptr;  // the parent of the tag's texts
  std::vector<TagLine> lines;           // top to bottom, empty texts left out
  ScreenBox box;                        // the tag with its padding, pixels
  float depth = 0;                      // metres ahead of the camera
  float fade = 1;
  bool leader = false;  // the runner wears the leader's marker: the crown sits on the tag
};

struct TagRules {
  // Sizes for a screen 1920 pixels high, scaled with the screen's height.
  float placePixels = 42;       // the first line at sizeDepth
  float namePixels = 32;        // later lines at sizeDepth
  float smallestScale = 0.85f;  // far away: never smaller than this share of those sizes
  float largestScale = 1.15f;   // near: never larger
  float sizeDepth = 12;         // metres at which the tag has its sizes
  float nearest = 5;            // metres: a tag nearer the camera is left out
  float padding = 10;           // around the lines, and between them
  float edgeMargin = 6;         // a tag must lie this far inside the screen
};

// Measures a text's width at a letter height; the window's fonts do it exactly.
using MeasureText = std::function<float(std::string_view text, float pixels)>;
// An estimate for bold capitals and digits, for callers without fonts.
float estimateTextWidth(std::string_view text, float pixels);

// The tags to draw, nearest first, from the labels `worldLabels` found. `keepClear` holds the
// boxes of what the interface draws; a tag touching one is left out, and so is one reaching into
// the top bar: the band across the screen down to the lowest box that hangs from the top quarter
// of the screen (and is less than half the screen high). A leader's marker on the
// same runner as a tag (its grandparent, the holder's parent) makes that tag the leader's.
std::vector<WorldTag> layOutTags(const std::vector<WorldLabel>& labels,
                                 const std::vector<ScreenBox>& keepClear, const Vec2& screenPixels,
                                 const MeasureText& measure, const TagRules& rules = {});

// The boxes of every interface element that draws something visible (an image or a text under
// an enabled canvas, seen through its groups' opacity): what world tags must keep clear of.
std::vector<ScreenBox> drawnInterfaceBoxes(const Engine& engine, const Vec2& screenPixels);

// Where what the first active camera of the screen keeps in view (its see-through rule's points)
// lies on the screen: the box around the points that rule looked at this frame. None without one.
std::optional<ScreenBox> keptInViewBox(const Engine& engine, const Vec2& screenPixels);

// The runner a leader's marker or a tag's holder belongs to.
const SceneObject* runnerOfMarker(const SceneObject& marker);

}  // namespace platform
