#include "presentation/target_in_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/describe.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/rendering/mat4.h"
#include "platform/rendering/visual.h"

namespace game {

ROOFTOP_DEFINE_COMPONENT(TargetInView)

void TargetInView::describe(platform::Describe<TargetInView>& d) {
  d.field("target", &TargetInView::target);
  d.field("seeThroughOpacity", &TargetInView::seeThroughOpacity, platform::FieldRange{0, 1});
}

namespace {

Mat4 placed(const Visual& v) {
  const SceneObject& o = v.object();
  return Mat4::place(o.position(), o.rotation(), o.lossyScale()) *
         Mat4::place(v.center, platform::Quat::euler(v.rotation), v.size);
}

// The distance from `p` to the segment from `a` to `b`.
float distanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab = b - a;
  const float len2 = dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return distance(p, a + ab * t);
}

// The nearest object at or above `o` that moves as a body of its own.
const SceneObject* bodyOf(const SceneObject& o) {
  for (const SceneObject* at = &o; at; at = at->parent())
    if (at->getComponent<platform::RigidBody>()) return at;
  return nullptr;
}

}  // namespace

bool TargetInView::crosses(const Visual& visual, const Vec3& from, const Vec3& to) {
  return boxCrosses(placed(visual), from, to);
}

bool TargetInView::standsBetween(const Mat4& model, const Vec3& eye, const Vec3& point) {
  const float length = distance(eye, point);
  if (!(length > kContact)) return false;
  // What the line meets only in its last kContact metres the point touches (the roof under a
  // foot, the wall a hand is on); a box the point lies deep in, or a rival's limb pressed
  // against it, the line meets earlier: that box hides the point.
  return boxCrosses(model, eye, eye + (point - eye) * ((length - kContact) / length));
}

bool TargetInView::boxCrosses(const Mat4& m, const Vec3& from, const Vec3& to) {
  // The segment in the box's own unit space, where the box is -0.5..0.5 on each axis.
  const Vec3 centre{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
  const Vec3 axes[3] = {{m.at(0, 0), m.at(1, 0), m.at(2, 0)},
                        {m.at(0, 1), m.at(1, 1), m.at(2, 1)},
                        {m.at(0, 2), m.at(1, 2), m.at(2, 2)}};
  float enter = 0, leave = 1;
  for (const Vec3& axis : axes) {
    const float len2 = dot(axis, axis);
    if (!(len2 > 0)) return false;  // a flat box covers nothing
    const float a = dot(from - centre, axis) / len2;
    const float b = dot(to - centre, axis) / len2;
    const float d = b - a;
    if (std::fabs(d) < 1e-9f) {
      if (a < -0.5f || a > 0.5f) return false;
      continue;
    }
    float t0 = (-0.5f - a) / d, t1 = (0.5f - a) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

void TargetInView::beginView(const DrawView& view) {
  eye_ = view.eye;
  points_.clear();
  own_.clear();
  bodiesToFade_.swap(bodiesBetween_);
  bodiesBetween_.clear();
  SceneObject* root = target.get();
  if (!root || !root->activeInHierarchy()) return;
  // The target's shapes: their centres, and the objects (bones) they hang on.
  std::vector<const SceneObject*> stack{root};
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    if (!o->activeSelf()) continue;
    points_.push_back(o->position());
    if (const Visual* v = o->getComponent<Visual>(); v && v->isActiveAndEnabled()) {
      own_.insert(v);
      points_.push_back(platform::unitMeshBounds(placed(*v)).center);
    }
    for (const auto& child : o->children()) stack.push_back(child.get());
  }
  if (own_.empty()) points_.clear();  // nothing of the target is drawn: nothing to keep in view
  if (points_.empty()) return;
  Vec3 low = points_.front(), high = low;
  for (const Vec3& p : points_) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  reachCentre_ = (low + high) * 0.5f;
  reachRadius_ = distance(low, high) * 0.5f;
}

float TargetInView::nearLines(const Bounds& bounds) const {
  // How far the shape's sphere lies outside the cone from the eye around every target point.
  const float toCentre = distance(eye_, reachCentre_);
  const float slack = toCentre > 0 ? reachRadius_ * distance(eye_, bounds.center) / toCentre : 0;
  return distanceToSegment(bounds.center, eye_, reachCentre_) - bounds.radius - slack -
         reachRadius_;
}

bool TargetInView::between(const Visual& visual, const Bounds& bounds) const {
  bool placedYet = false;
  Mat4 model;
  for (const Vec3& p : points_) {
    if (distanceToSegment(bounds.center, eye_, p) > bounds.radius) continue;
    if (!placedYet) {
      model = placed(visual);
      placedYet = true;
    }
    if (standsBetween(model, eye_, p)) return true;
  }
  return false;
}

float TargetInView::opacity(const Visual& visual, const Bounds& bounds) const {
  if (points_.empty() || own_.count(&visual)) return 1;
  // A body standing between is faded whole: its other shapes lie within a few metres.
  constexpr float kBodyReach = 2.5f;
  const float outside = nearLines(bounds);
  if (outside > kBodyReach) return 1;
  const bool crossing = outside <= 0 && between(visual, bounds);
  const SceneObject* body = bodyOf(visual.object());
  if (body == target.get()) return 1;
  if (crossing && body) bodiesBetween_.insert(body);
  return crossing || (body && bodiesToFade_.count(body)) ? seeThroughOpacity : 1;
}

}  // namespace game
