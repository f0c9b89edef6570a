#include "runner/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/describe.h"

namespace game {

ROOFTOP_DEFINE_COMPONENT(CameraFollow)

void CameraFollow::describe(platform::Describe<CameraFollow>& d) {
  d.field("target", &CameraFollow::target);
  d.field("smoothSpeed", &CameraFollow::smoothSpeed);
  d.field("offset", &CameraFollow::offset);
}

void CameraFollow::lateUpdate() {
  const platform::SceneObject* followed = target.get();
  if (!followed) return;
  const platform::Vec3 desired = followed->position() + offset;
  const platform::Vec3 current = object().position();
  // A fixed fraction per frame, not scaled by the frame's duration. std::lerp lands exactly on
  // `desired` at 1 and stays exactly on `current` at 0.
  const float s = std::clamp(smoothSpeed, 0.0f, 1.0f);
  object().setPosition({std::lerp(current.x, desired.x, s), std::lerp(current.y, desired.y, s),
                        std::lerp(current.z, desired.z, s)});
}

}  // namespace game
