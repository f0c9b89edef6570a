// Names and layers of course pieces, and the layout of character rigs.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "content/check_rules.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "runner/course_vocabulary.h"
#include "runner/preview_model.h"

namespace content {

namespace {

// One row of the name and layer table; `what` is the noun that follows "a " in the findings.
struct LayeredPiece {
  std::string_view name;
  int layer;
  const char* what;
};

// Pieces the runners know by their exact name and layer.
constexpr LayeredPiece kLayeredPieces[] = {
    {game::kSlide, game::kSlideLayer, "slide piece"},
    {game::kSliderBoost, game::kSlideLayer, "slide piece"},
    {game::kSliderBoost1, game::kSlideLayer, "slide piece"},
    {game::kSliderBoost2, game::kSlideLayer, "slide piece"},
    {game::kVaultObstacle, game::kVaultLayer, "vault obstacle"},
    {game::kJumpPad, game::kJumpPadLayer, "jump pad"},
};

// Names the game compares exactly, letter case included; a near miss is almost always a typo.
constexpr std::string_view kExactNames[] = {
    game::kSlide,
    game::kSliderBoost,
    game::kSliderBoost1,
    game::kSliderBoost2,
    game::kVaultObstacle,
    game::kJumpPad,
    game::kFogBelow,
    game::kBillboard,
    "END",
    "Blocks",
    "Spawns",
    "ChasedEnemies",
    "Player",
};

// The key for near misses: outer white space goes, letters become lower case, inner spaces stay. "
// Sliderboost 1" gives "sliderboost 1", but "SliderBoost1" gives "sliderboost1" and so does not
// match it.
std::string folded(std::string_view name) {
  size_t b = 0, e = name.size();
  while (b < e && std::isspace(static_cast<unsigned char>(name[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(name[e - 1]))) --e;
  std::string out(name.substr(b, e - b));
  // Through unsigned char, since tolower is undefined for the negative values a plain char can
  // hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The quotes let a stray space at either end of a name show in the finding.
std::string inQuotes(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// Tests both ways: a known name needs its layer and a solid box, and a solid box on a piece's
// layer needs a known name. A name match returns early, so one object never gets findings from
// both halves.
void checkLayeredPiece(platform::SceneObject& o, const std::string& file, Report& report) {
  const auto* collider = o.getComponent<platform::BoxCollider>();
  for (const LayeredPiece& piece : kLayeredPieces) {
    if (o.name() == piece.name) {
      // The layer and the collider are tested separately: a slide piece on layer 0 without a
      // collider gets two lines.
      if (o.layer() != piece.layer)
        report.add(file, o.path(),
                   std::string("a ") + piece.what + " must be on physics layer " +
                       std::to_string(piece.layer) + ", not " + std::to_string(o.layer()));
      if (!collider || collider->isTrigger)
        report.add(file, o.path(),
                   std::string("a ") + piece.what +
                       " needs a solid BoxCollider: the runners' rays do not see it otherwise");
      return;
    }
  }
  // On a piece's layer but not named as one: the runners will not react to it.
  if (!collider || collider->isTrigger) return;
  // Known names have returned by now, so the layer alone picks the message. A "JumpBoost" on layer
  // 12 has already been reported for its layer and does not come here.
  if (o.layer() == game::kSlideLayer)
    report.add(file, o.path(),
               "is on the slide layer 12 but not named exactly \"Slide\" (or \"SliderBoost\", "
               "\"SliderBoost 1\", \"SliderBoost 2\"): the runners do not slide under it");
  else if (o.layer() == game::kVaultLayer)
    report.add(file, o.path(),
               "is on the vault layer 13 but not named exactly \"MeshCollider\": the runners do "
               "not vault it");
  else if (o.layer() == game::kJumpPadLayer)
    report.add(file, o.path(),
               "is on the jump pad layer 11 but not named exactly \"JumpBoost\": the runners do "
               "not take it");
}

}  // namespace

// Recurses depth first. A visitor that returns early skips only that one object; its children are
// still visited.
void forEachObject(platform::SceneObject& root,
                   const std::function<void(platform::SceneObject&)>& fn) {
  fn(root);
  for (const auto& child : root.children()) forEachObject(*child, fn);
}

// The tests on an object do not exclude each other, so one object can add several lines.
void checkPieces(platform::SceneObject& root, const std::string& file, Report& report) {
  forEachObject(root, [&](platform::SceneObject& o) {
    // The walk still goes on to the children, each judged by its own removalPending.
    if (o.removalPending()) return;
    const std::string& name = o.name();
    const auto* collider = o.getComponent<platform::BoxCollider>();
    checkLayeredPiece(o, file, report);
    if (name == game::kBillboard && (!collider || !collider->isTrigger))
      report.add(file, o.path(),
                 "a billboard must be a trigger BoxCollider: runners pass through it");
    if (name == game::kFogBelow && (!collider || collider->isTrigger))
      report.add(file, o.path(),
                 "fog must be a solid BoxCollider: the runners' rays pass through trigger volumes");
    // Unlike the billboard and fog tests above, this one lets an object without a collider pass:
    // only a solid one would stop a runner.
    if (o.layer() == game::kFinishLayer && collider && !collider->isTrigger)
      report.add(file, o.path(),
                 "a collider on the finish layer 14 must be a trigger: runners pass through the "
                 "finish line");
    const std::string f = folded(name);
    for (std::string_view exact : kExactNames) {
      // An exact name is no near miss. "slide" differs from "Slide" but folds to the same key, so
      // it is reported; "Slide2" folds to another key and passes.
      if (name != exact && f == folded(exact)) {
        report.add(
            file, o.path(),
            "is named " + inQuotes(name) + "; the game looks for exactly " + inQuotes(exact));
        break;
      }
    }
  });
}

// The Animator must sit on the root itself, while the hands are looked up by path below it. Each
// missing part gets its own finding, so a model without an Animator still has both hands checked.
void checkRig(platform::SceneObject& model, const std::string& file, Report& report) {
  if (!model.getComponent<platform::Animator>())
    report.add(file, model.path(),
               "a character model needs an Animator on its root: the runner writes its animation "
               "parameters there");
  for (std::string_view path : {game::kLeftHandPath, game::kRightHandPath}) {
    platform::SceneObject* hand = model.findPath(path);
    if (!hand) {
      // Reported on the model, as there is no hand object whose path could be given.
      report.add(file, model.path(),
                 "has no hand bone at " + inQuotes(path) + ": bracelets are fastened there");
    } else if (hand->childCount() != 5) {
      // Direct children of any kind count, so a prop saved under a hand beside its five fingers
      // makes six and is reported.
      report.add(
          file, hand->path(),
          "a hand bone needs five finger bones, it has " + std::to_string(hand->childCount()));
    }
  }
}

}  // namespace content
