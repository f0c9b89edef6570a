// Ray casts: Bullet's broadphase finds the colliders whose bounds the ray crosses; the hit on
// each is computed exactly on its box (box_ray.h).
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

// Bounds are stored in single precision; the broadphase query is widened by this much so that
// no box the exact test would hit is left out.
constexpr float kBoundsPad = 1e-3f;

struct ClosestBox : btBroadphaseRayCallback {
  double origin[3];
  double direction[3];
  double limit;
  bool hitTriggers;
  const BoxCollider::State* best = nullptr;
  BoxRayResult result;

  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* s = static_cast<const BoxCollider::State*>(object->getUserPointer());
    if (!s || (s->trigger && !hitTriggers)) return true;
    const BoxRayResult r = intersectBox(s->box, origin, direction, limit);
    if (r.kind != BoxRayResult::Kind::Hit) return true;
    // Equal distances go to the collider made first, whatever order the tree yields.
    if (best &&
        (r.distance > result.distance || (r.distance == result.distance && s->id > best->id)))
      return true;
    best = s;
    result = r;
    limit = r.distance;
    return true;
  }
};

}  // namespace

bool PhysicsWorld::Impl::raycast(const Vec3& origin, const Vec3& direction, float length,
                                 RayHit& hit) {
  if (!(length > 0) || !std::isfinite(length)) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
    return false;
  const double dx = direction.x, dy = direction.y, dz = direction.z;
  const double norm = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!(norm > 0) || !std::isfinite(norm)) return false;

  syncForQuery();

  ClosestBox query;
  query.origin[0] = origin.x;
  query.origin[1] = origin.y;
  query.origin[2] = origin.z;
  query.direction[0] = dx / norm;
  query.direction[1] = dy / norm;
  query.direction[2] = dz / norm;
  query.hitTriggers = raysHitTriggers;

  const btVector3 unit(static_cast<float>(query.direction[0]),
                       static_cast<float>(query.direction[1]),
                       static_cast<float>(query.direction[2]));
  for (int i = 0; i < 3; ++i) {
    query.m_rayDirectionInverse[i] = unit[i] == 0 ? BT_LARGE_FLOAT : 1 / unit[i];
    query.m_signs[i] = query.m_rayDirectionInverse[i] < 0;
  }
  // One search over the whole length: the trees' upper levels cost more than the stretch of
  // course a long ray crosses, so searching a short stretch first does not pay.
  const float reach = length + kBoundsPad * (1 + length);
  const btVector3 from(origin.x, origin.y, origin.z);
  const btVector3 pad(kBoundsPad, kBoundsPad, kBoundsPad);
  query.limit = length;
  query.m_lambda_max = reach;
  broadphase->rayTest(from, from + unit * reach, query, -pad, pad);
  if (!query.best) return false;
  const double t = query.result.distance;
  hit.object = &query.best->component->object();
  hit.collider = query.best->component;
  hit.distance = static_cast<float>(t);
  hit.point = {static_cast<float>(query.origin[0] + query.direction[0] * t),
               static_cast<float>(query.origin[1] + query.direction[1] * t),
               static_cast<float>(query.origin[2] + query.direction[2] * t)};
  hit.normal = query.result.normal;
  return true;
}

}  // namespace platform
