/*
 * Answers whether a sphere lies in some drawing camera's view. The first question of a frame
 * collects the views and later ones reuse them, so a camera moved in between counts from the next
 * frame.
 */
#include "platform/animation/pose_audience.h"

#include "platform/core/backend.h"
#include "platform/core/engine.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/draw_list.h"
#include "platform/rendering/mat4.h"
#include "platform/rendering/render_texture.h"

namespace platform {

void PoseAudience::gather(Engine& engine) {
  // Set before the early return, so a backend without pictures is not gathered again for each
  // question.
  frame_ = engine.time().frameCount();
  views_.clear();
  if (!engine.backend().showsPictures()) return;
  engine.findObjectsOfType(cameras_);
  const float width = static_cast<float>(engine.backend().screenWidth());
  const float height = static_cast<float>(engine.backend().screenHeight());
  // A screen with no size gets a square shape instead of a division by zero.
  const float aspect = width > 0 && height > 0 ? width / height : 1;
  for (const Camera* camera : cameras_) {
    if (!camera->isActiveAndEnabled() || camera->removalPending()) continue;
    float shape = aspect;
    // A camera drawing to a texture takes the texture's shape: 512 by 256 gives 2, whatever the
    // screen's.
    if (const RenderTexture* target = camera->targetTexture) {
      // A preview camera draws only while a panel shows its picture, as the renderer decides.
      if (!target->shown()) continue;
      if (target->width() > 0 && target->height() > 0)
        shape = static_cast<float>(target->width()) / static_cast<float>(target->height());
    }
    const SceneObject& eye = camera->object();
    const Quat turn = eye.rotation();
    // As the draw list sees it.
    views_.emplace_back(
        Mat4::perspective(camera->fieldOfView, shape, DrawView::kNear, DrawView::kFar) *
        Mat4::view(eye.position(), turn.rotate(Vec3::forward()), turn.rotate(Vec3::up()),
                   turn.rotate(Vec3::right())));
  }
}

// With no views gathered the answer is false.
bool PoseAudience::sees(Engine& engine, const Vec3& center, float radius) {
  if (frame_ != engine.time().frameCount()) gather(engine);
  for (const ViewVolume& view : views_)
    if (view.overlaps(center, radius)) return true;
  return false;
}

}  // namespace platform
