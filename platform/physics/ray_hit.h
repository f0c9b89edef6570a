#pragma once
#include "platform/core/math.h"

namespace platform {

class SceneObject;
class BoxCollider;

// The first object a ray met. `object` stays valid until the end of the frame.
struct RayHit {
  SceneObject* object = nullptr;
  Vec3 point;
  float distance = 0;  // from the ray's origin to `point`
  BoxCollider* collider = nullptr;
  Vec3 normal;  // outward normal of the face that was hit
};

}  // namespace platform
