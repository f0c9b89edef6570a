#pragma once
// Keeps one object in view of the camera it sits on: whatever the camera would draw between
// itself and the target's shapes is drawn see-through for that frame, so the follow camera keeps
// its place and the target (the player's runner) is never hidden. A shape counts as between when
// its box crosses a line from the eye to any point of the target (every object under it, the
// rig's bones, and the centres of its shapes) before the last kContact metres of that line: what
// the line meets only there the point touches (the roof under a foot, the wall a hand is on). A
// moving body (an object with a rigid body, such as a rival) is faded whole once one of its shapes
// stood between, from the next frame on, so that it does not turn see-through limb by limb.
#include <unordered_set>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/rendering/mat4.h"
#include "platform/rendering/see_through_rule.h"

namespace platform {
class SceneObject;
class Visual;
}  // namespace platform

namespace game {

using platform::Bounds;
using platform::DrawView;
using platform::Mat4;
using platform::SceneObject;
using platform::Vec3;
using platform::Visual;

class TargetInView : public platform::Component, public platform::SeeThroughRule {
  ROOFTOP_COMPONENT(TargetInView)
 public:
  platform::Ref<SceneObject> target;       // the object kept in view, with its children
  float seeThroughOpacity = 0.3f;          // what stands between is drawn with this opacity
  static constexpr float kContact = 0.2f;  // metres

  void beginView(const DrawView& view) override;
  float opacity(const Visual& visual, const Bounds& bounds) const override;

  // Whether the box of `visual` (its unit mesh as placed in the world) crosses the segment from
  // `from` to `to`.
  static bool crosses(const Visual& visual, const Vec3& from, const Vec3& to);
  // The same for the unit box placed by `model` (as a draw list's instance is).
  static bool boxCrosses(const Mat4& model, const Vec3& from, const Vec3& to);
  // The box crosses the line from `eye` to `point` before the line's last kContact metres: it
  // hides the point rather than touching it.
  static bool standsBetween(const Mat4& model, const Vec3& eye, const Vec3& point);
  // Where the lines from the eye end this frame: every point of the target. Empty without a
  // target, or when none of it is drawn.
  const std::vector<Vec3>& keptInView() const override { return points_; }

 private:
  // How far a shape's sphere lies outside the cone from the eye around the target (0 or less:
  // it reaches into it).
  float nearLines(const Bounds& bounds) const;
  bool between(const Visual& visual, const Bounds& bounds) const;

  Vec3 eye_;
  std::vector<Vec3> points_;
  Vec3 reachCentre_;  // a sphere around every target point
  float reachRadius_ = 0;
  std::unordered_set<const Visual*> own_;  // the target's own shapes, never faded
  // Bodies one of whose shapes stood between: faded whole the next frame.
  mutable std::unordered_set<const SceneObject*> bodiesBetween_;
  std::unordered_set<const SceneObject*> bodiesToFade_;
};

}  // namespace game
