/*
 * Projects scene objects through a camera and collects those that count as labels. The first
 * enabled camera without a target texture supplies the view, and a depth-first walk from each root
 * gathers the labels, so they come in scene order, not by distance. The labels point at live
 * objects and texts and must not outlive them.
 */
#include "platform/ui/world_labels.h"

#include <cmath>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/rendering/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace platform {

// The camera's pose is copied, so a view does not follow a camera that moves afterwards.
CameraView::CameraView(const SceneObject& camera, float fov, const Vec2& screen)
    : eye_(camera.position()),
      forward_(camera.forward()),
      up_(camera.up()),
      right_(camera.right()),
      tanHalfFov_(std::tan(fov * 0.5f * 3.14159265f / 180.0f)),
      aspect_(screen.y > 0 ? screen.x / screen.y : 1),
      screen_(screen) {}

std::optional<CameraView::OnScreen> CameraView::project(const Vec3& world) const {
  const Vec3 d = world - eye_;
  const float z = dot(d, forward_);
  // Rejecting small depths keeps the divisions below away from zero; the negated form rejects NaN
  // as well.
  if (!(z >= kNear) || !(tanHalfFov_ > 0)) return std::nullopt;
  const float ndcX = dot(d, right_) / (z * tanHalfFov_ * aspect_);
  const float ndcY = dot(d, up_) / (z * tanHalfFov_);
  // Both coordinates run from -1 to 1 with y up, hence the flip: a point straight ahead on a 1080
  // by 1920 screen lands at (540, 960).
  return OnScreen{{(ndcX + 1) * 0.5f * screen_.x, (1 - ndcY) * 0.5f * screen_.y}, z};
}

namespace {

constexpr float kFadeLength = 8;  // metres before the farthest over which labels fade out

struct Collect {
  const CameraView& view;
  std::vector<WorldLabel>& out;

  void add(WorldLabel::Kind kind, const Text* text, const SceneObject& o) {
    auto seen = view.project(o.position());
    if (!seen || seen->depth > kFarthestWorldLabel) return;
    // At depth 26 the fade is (30 - 26) / 8 = 0.5; up to depth 22 it is capped at 1.
    const float fade = std::fmin(1.0f, (kFarthestWorldLabel - seen->depth) / kFadeLength);
    out.push_back(WorldLabel{kind, &o, text, seen->at, seen->depth, fade});
  }

  void walk(const SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    if (o.getComponent<Canvas>()) return;  // a canvas tree is the flat interface
    if (o.name() == std::string_view("LeaderMarker"))
      add(WorldLabel::Kind::LeaderMarker, nullptr, o);
    if (const Text* text = o.getComponent<Text>(); text && text->enabled())
      add(WorldLabel::Kind::Text, text, o);
    for (const auto& child : o.children()) walk(*child);
  }
};

}  // namespace

std::vector<WorldLabel> worldLabels(const Engine& engine, const Vec2& screen) {
  std::vector<WorldLabel> out;
  const Camera* camera = nullptr;
  for (Camera* c : engine.findObjectsOfType<Camera>())
    if (c->enabled() && !c->targetTexture) {  // the screen's camera, not a panel's preview
      camera = c;
      break;
    }
  if (!camera) return out;
  const CameraView view(camera->object(), camera->fieldOfView, screen);
  Collect collect{view, out};
  for (const auto& root : engine.roots()) collect.walk(*root);
  return out;
}

}  // namespace platform
