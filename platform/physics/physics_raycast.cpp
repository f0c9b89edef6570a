// Ray casts: Bullet's broadphase finds the colliders whose bounds the ray crosses; the hit on
// each is computed exactly on its box (box_ray.h).
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <utility>

#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

// Bounds are stored in single precision; the broadphase query is widened by this much so that
// no box the exact test would hit is left out.
constexpr float kBoundsPad = 1e-3f;

// How far along the ray the broadphase looks for a query limited to `limit`.
double reachFor(double limit) {
  return limit + kBoundsPad * (1 + limit);
}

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

// The world axis a direction lies along (0 x, 1 y, 2 z), or -1 for any other direction.
int worldAxis(const Vec3& d) {
  const bool x = d.x != 0, y = d.y != 0, z = d.z != 0;
  if (x && !y && !z) return 0;
  if (!x && y && !z) return 1;
  if (!x && !y && z) return 2;
  return -1;
}

// A ray along a world axis, walked through Bullet's broadphase trees nearest node first. A
// node's bounds (widened by the pad) are entered where the ray reaches their near side along
// the axis, provided the ray's other two coordinates lie within them; a node entered beyond the
// nearest hit found so far cannot hold a nearer one and is left unopened. The candidates are the
// same as a full ray test's, so the nearest hit, ties included, is the same too.
class AxisWalk {
 public:
  AxisWalk(std::vector<PhysicsWorld::Impl::RayNode>& stack, int axis, bool negative,
           const Vec3& origin)
      : stack_(stack), axis_(axis), negative_(negative) {
    const float o[3] = {origin.x, origin.y, origin.z};
    along_ = o[axis];
    across_[0] = o[(axis + 1) % 3];
    across_[1] = o[(axis + 2) % 3];
  }

  void run(const btDbvt& fixed, const btDbvt& moving, ClosestBox& query) {
    stack_.clear();
    float reach = static_cast<float>(reachFor(query.limit));
    float nearFixed = 0, nearMoving = 0;
    const bool inFixed = fixed.m_root && enters(*fixed.m_root, reach, nearFixed);
    const bool inMoving = moving.m_root && enters(*moving.m_root, reach, nearMoving);
    const btDbvtNode* node = nullptr;
    if (inFixed && inMoving) {
      node = nearFixed <= nearMoving ? fixed.m_root : moving.m_root;
      stack_.push_back(nearFixed <= nearMoving ? PhysicsWorld::Impl::RayNode{moving.m_root, nearMoving}
                                               : PhysicsWorld::Impl::RayNode{fixed.m_root, nearFixed});
    } else if (inFixed) {
      node = fixed.m_root;
    } else if (inMoving) {
      node = moving.m_root;
    }
    // The node in hand is opened at once; of two children entered, the farther waits on the
    // stack, to be opened only if the nearest hit found meanwhile lies beyond where it starts.
    while (node) {
      const btDbvtNode* next = nullptr;
      if (node->isleaf()) {
        if (query.process(static_cast<const btBroadphaseProxy*>(node->data)))
          reach = static_cast<float>(reachFor(query.limit));
      } else {
        const btDbvtNode* a = node->childs[0];
        const btDbvtNode* b = node->childs[1];
        float nearA = 0, nearB = 0;
        const bool inA = enters(*a, reach, nearA);
        const bool inB = enters(*b, reach, nearB);
        if (inA && inB) {
          if (nearB < nearA) {
            std::swap(a, b);
            std::swap(nearA, nearB);
          }
          stack_.push_back({b, nearB});
          next = a;
        } else if (inA) {
          next = a;
        } else if (inB) {
          next = b;
        }
      }
      while (!next && !stack_.empty()) {
        const PhysicsWorld::Impl::RayNode waiting = stack_.back();
        stack_.pop_back();
        if (waiting.enter <= reach) next = waiting.node;
      }
      node = next;
    }
  }

 private:
  // Whether the ray meets the node's widened bounds within `reach`; `near` is where it enters.
  bool enters(const btDbvtNode& node, float reach, float& near) const {
    const btVector3& lo = node.volume.Mins();
    const btVector3& hi = node.volume.Maxs();
    const int a = (axis_ + 1) % 3, b = (axis_ + 2) % 3;
    if (across_[0] < lo[a] - kBoundsPad || across_[0] > hi[a] + kBoundsPad) return false;
    if (across_[1] < lo[b] - kBoundsPad || across_[1] > hi[b] + kBoundsPad) return false;
    const float toLow = lo[axis_] - kBoundsPad - along_, toHigh = hi[axis_] + kBoundsPad - along_;
    const float enter = negative_ ? -toHigh : toLow, exit = negative_ ? -toLow : toHigh;
    if (exit < 0) return false;
    near = enter > 0 ? enter : 0;
    return near <= reach;
  }

  std::vector<PhysicsWorld::Impl::RayNode>& stack_;
  int axis_;
  bool negative_;
  float along_;      // the origin's coordinate on the ray's axis
  float across_[2];  // and on the two other axes, in cyclic order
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
  query.limit = length;

  // The game's rays run along world axes: those walk the trees nearest first and stop at the
  // first hit. Any other direction searches its whole length.
  if (const int axis = worldAxis(direction); axis >= 0) {
    AxisWalk walk(rayStack, axis, query.direction[axis] < 0, origin);
    walk.run(broadphase->m_sets[btDbvtBroadphase::FIXED_SET],
             broadphase->m_sets[btDbvtBroadphase::DYNAMIC_SET], query);
  } else {
    const btVector3 unit(static_cast<float>(query.direction[0]),
                         static_cast<float>(query.direction[1]),
                         static_cast<float>(query.direction[2]));
    for (int i = 0; i < 3; ++i) {
      query.m_rayDirectionInverse[i] = unit[i] == 0 ? BT_LARGE_FLOAT : 1 / unit[i];
      query.m_signs[i] = query.m_rayDirectionInverse[i] < 0;
    }
    const float reach = static_cast<float>(reachFor(length));
    const btVector3 from(origin.x, origin.y, origin.z);
    const btVector3 pad(kBoundsPad, kBoundsPad, kBoundsPad);
    query.m_lambda_max = reach;
    broadphase->rayTest(from, from + unit * reach, query, -pad, pad);
  }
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
