#pragma once
// What a ray should hit, found by trying every collider of the scene in turn: the yardstick for
// the physics world's ray cast.
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/box_ray.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_hit.h"

namespace test_support {

struct EveryColliderHit {
  bool hit = false;
  double distance = 0;
  const platform::BoxCollider* collider = nullptr;
};

// The nearest collider the ray meets, of those enabled on active objects; a ray from inside a
// box ignores it.
inline EveryColliderHit tryEveryCollider(platform::Engine& engine, const platform::Vec3& origin,
                                         const platform::Vec3& direction, double length) {
  const double o[3] = {origin.x, origin.y, origin.z};
  const double norm =
      std::sqrt(double(direction.x) * direction.x + double(direction.y) * direction.y +
                double(direction.z) * direction.z);
  const double d[3] = {direction.x / norm, direction.y / norm, direction.z / norm};
  EveryColliderHit best;
  for (platform::BoxCollider* c : engine.findObjectsOfType<platform::BoxCollider>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->isTrigger && !engine.physics().raysHitTriggers()) continue;
    const platform::SceneObject& obj = c->object();
    const platform::OrientedBox box = platform::OrientedBox::fromCollider(
        obj.position(), obj.rotation(), obj.lossyScale(), c->size, c->center);
    const platform::BoxRayResult r = platform::intersectBox(box, o, d, length);
    if (r.kind != platform::BoxRayResult::Kind::Hit) continue;
    if (!best.hit || r.distance < best.distance) best = {true, r.distance, c};
  }
  return best;
}

// The unit direction along world axis `axis`, towards minus when `negative`.
inline platform::Vec3 axisDirection(int axis, bool negative) {
  platform::Vec3 d;
  (axis == 0 ? d.x : axis == 1 ? d.y : d.z) = negative ? -1 : 1;
  return d;
}

struct RayComparison {
  bool agree = true;
  EveryColliderHit every;  // what trying every collider found
  std::string why;         // how the two differ, when they do
};

// The physics world's cast of a ray, against trying every collider.
inline RayComparison compareCast(platform::Engine& engine, const platform::Vec3& origin,
                                 const platform::Vec3& direction, float length) {
  platform::RayHit hit;
  const bool cast = engine.physics().raycast(origin, direction, length, hit);
  RayComparison c;
  c.every = tryEveryCollider(engine, origin, direction, length);
  const double gap = cast && c.every.hit ? hit.distance - c.every.distance : 0;
  c.agree = cast == c.every.hit && gap < 1e-4 && gap > -1e-4;
  if (!c.agree)
    c.why =
        "ray from (" + std::to_string(origin.x) + ", " + std::to_string(origin.y) + ", " +
        std::to_string(origin.z) + ") towards (" + std::to_string(direction.x) + ", " +
        std::to_string(direction.y) + ", " + std::to_string(direction.z) + "): cast " +
        (cast ? hit.object->path() + " at " + std::to_string(hit.distance) : "none") +
        ", every collider " +
        (c.every.hit ? c.every.collider->object().path() + " at " + std::to_string(c.every.distance)
                     : "none");
  return c;
}

}  // namespace test_support
