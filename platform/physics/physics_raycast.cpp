// Ray casts: a ray walks the world's ray indices (ray_index.h) to the colliders whose bounds it
// crosses; the hit on each is computed exactly on its box (box_ray.h).
#include <algorithm>
#include <cmath>
#include <utility>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/physics/physics_internal.h"

namespace platform {

namespace {

// Bounds are stored in single precision; a ray is widened by this much against them so that no
// box the exact test would hit is left out.
constexpr float kBoundsPad = 1e-3f;

// How far along the ray the walk looks for a query limited to `limit`.
double reachFor(double limit) {
  return limit + kBoundsPad * (1 + limit);
}

// The nearest hit among the colliders the walk offers.
struct ClosestBox {
  double origin[3];
  double direction[3];
  double limit;
  int axis = -1;  // the world axis the ray runs along, or -1
  bool hitTriggers;
  const BoxCollider::State* best = nullptr;
  BoxRayResult result;

  void test(const BoxCollider::State& s) {
    if (s.trigger && !hitTriggers) return;
    const BoxRayResult r = axis >= 0 && s.box.aligned
                               ? intersectAlignedBox(s.box, origin, direction, axis, limit)
                               : intersectBox(s.box, origin, direction, limit);
    if (r.kind != BoxRayResult::Kind::Hit) return;
    // Equal distances go to the collider made first, whatever order the tree yields.
    if (best &&
        (r.distance > result.distance || (r.distance == result.distance && s.id > best->id)))
      return;
    best = &s;
    result = r;
    limit = r.distance;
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

// The thin box a ray along a world axis sweeps, widened by the pad, against the bounds of index
// nodes and entries: one test of bounds against bounds, four lanes at once where SSE is at hand
// (the fourth lane is left out).
class RayBox {
 public:
  explicit RayBox(const Vec3& origin) {
    const float o[3] = {origin.x, origin.y, origin.z};
    for (int i = 0; i < 3; ++i) {
      low_[i] = o[i] - kBoundsPad;
      high_[i] = o[i] + kBoundsPad;
    }
    low_[3] = high_[3] = 0;
  }
  float low(int axis) const { return low_[axis]; }
  float high(int axis) const { return high_[axis]; }
  void setLow(int axis, float v) { low_[axis] = v; }
  void setHigh(int axis, float v) { high_[axis] = v; }

  bool overlaps(const RayBounds& bounds) const {
#if defined(__SSE__)
    const __m128 in = _mm_and_ps(_mm_cmple_ps(_mm_load_ps(bounds.lo), _mm_load_ps(high_)),
                                 _mm_cmpge_ps(_mm_load_ps(bounds.hi), _mm_load_ps(low_)));
    return (_mm_movemask_ps(in) & 7) == 7;
#else
    const float* lo = bounds.lo;
    const float* hi = bounds.hi;
    return lo[0] <= high_[0] && hi[0] >= low_[0] && lo[1] <= high_[1] && hi[1] >= low_[1] &&
           lo[2] <= high_[2] && hi[2] >= low_[2];
#endif
  }

 private:
  alignas(16) float low_[4];
  alignas(16) float high_[4];
};

// A ray along world axis `Axis` (towards -Axis when `Negative`): the thin box it sweeps up to
// its reach against the bounds of nodes and entries.
template <int Axis, bool Negative>
class AxisRay {
 public:
  explicit AxisRay(const Vec3& origin)
      : box_(origin), start_(Negative ? box_.low(Axis) : box_.high(Axis)) {}

  // Stretches the ray's box to `limit` (padded) along its axis; returns the padded reach.
  float setReach(double limit) {
    const float reach = static_cast<float>(reachFor(limit));
    if (Negative)
      box_.setLow(Axis, start_ - reach);
    else
      box_.setHigh(Axis, start_ + reach);
    return reach;
  }

  bool meets(const RayBounds& bounds) const { return box_.overlaps(bounds); }

  // Where the ray enters the bounds it meets.
  float nearSide(const RayBounds& bounds) const {
    const float enter = Negative ? start_ - bounds.hi[Axis] : bounds.lo[Axis] - start_;
    return enter > 0 ? enter : 0;
  }

 private:
  RayBox box_;
  float start_;  // the origin's coordinate on the ray's axis, padded towards the ray
};

// A ray in any other direction: where it enters and leaves the bounds, widened by the pad,
// between its origin and its reach.
class SlantRay {
 public:
  SlantRay(const Vec3& origin, const double direction[3]) {
    const float o[3] = {origin.x, origin.y, origin.z};
    for (int w = 0; w < 3; ++w) {
      origin_[w] = o[w];
      const float d = static_cast<float>(direction[w]);
      along_[w] = d != 0;
      inverse_[w] = along_[w] ? 1 / d : 0;
    }
  }

  float setReach(double limit) {
    reach_ = static_cast<float>(reachFor(limit));
    return reach_;
  }

  bool meets(const RayBounds& bounds) const {
    float near = 0;
    return enters(bounds, near);
  }

  float nearSide(const RayBounds& bounds) const {
    float near = 0;
    enters(bounds, near);
    return near;
  }

 private:
  bool enters(const RayBounds& bounds, float& near) const {
    float enter = 0, leave = reach_;
    for (int w = 0; w < 3; ++w) {
      const float lo = bounds.lo[w] - kBoundsPad, hi = bounds.hi[w] + kBoundsPad;
      if (!(lo <= hi)) return false;  // empty bounds
      if (!along_[w]) {
        if (origin_[w] < lo || origin_[w] > hi) return false;
        continue;
      }
      float a = (lo - origin_[w]) * inverse_[w], b = (hi - origin_[w]) * inverse_[w];
      if (a > b) std::swap(a, b);
      enter = std::max(enter, a);
      leave = std::min(leave, b);
      if (!(enter <= leave)) return false;
    }
    near = enter;
    return true;
  }

  float origin_[3];
  float inverse_[3];
  bool along_[3];
  float reach_ = 0;
};

// The ray walked through the two ray indices nearest node first: a node is entered when the ray
// meets its bounds up to the nearest hit found so far (the reach), at the distance where the ray
// reaches them. A node entered beyond the reach cannot hold a nearer hit and is left unopened.
// The candidates are those of a full ray test that could still win, so the nearest hit, ties
// included, is the same.
template <class Ray>
void walk(Ray ray, std::vector<PhysicsWorld::Impl::RayNode>& stack, const RayIndex& fixed,
          const RayIndex& bodies, ClosestBox& query) {
  using Waiting = PhysicsWorld::Impl::RayNode;
  stack.clear();
  float reach = ray.setReach(query.limit);
  const bool inFixed = fixed.root() && ray.meets(*fixed.root());
  const bool inBodies = bodies.root() && ray.meets(*bodies.root());
  const float nearFixed = inFixed ? ray.nearSide(*fixed.root()) : 0;
  const float nearBodies = inBodies ? ray.nearSide(*bodies.root()) : 0;
  const RayBounds* node = nullptr;
  const RayIndex* index = nullptr;
  if (inFixed && inBodies) {
    const bool fixedFirst = nearFixed <= nearBodies;
    node = fixedFirst ? fixed.root() : bodies.root();
    index = fixedFirst ? &fixed : &bodies;
    stack.push_back(fixedFirst ? Waiting{bodies.root(), &bodies, nearBodies}
                               : Waiting{fixed.root(), &fixed, nearFixed});
  } else if (inFixed) {
    node = fixed.root();
    index = &fixed;
  } else if (inBodies) {
    node = bodies.root();
    index = &bodies;
  }
  // The node in hand is opened at once; of two children entered, the farther waits on the
  // stack, to be opened only if the nearest hit found meanwhile lies beyond where it starts.
  const RayBounds* nodes = index ? index->nodes() : nullptr;
  const RayIndex::Item* items = index ? index->items() : nullptr;
  while (node) {
    const RayBounds* next = nullptr;
    if (node->count) {
      for (const RayIndex::Item *item = items + node->link, *end = item + node->count; item != end;
           ++item) {
        if (!ray.meets(item->bounds)) continue;  // a removed entry's bounds meet no ray
        const double before = query.limit;
        query.test(*item->entry);
        if (query.limit != before) reach = ray.setReach(query.limit);
      }
    } else {
      const RayBounds* a = node + 1;
      const RayBounds* b = nodes + node->link;
      const bool inA = ray.meets(*a);
      const bool inB = ray.meets(*b);
      if (inA && inB) {
        float nearA = ray.nearSide(*a), nearB = ray.nearSide(*b);
        if (nearB < nearA) {
          std::swap(a, b);
          std::swap(nearA, nearB);
        }
        stack.push_back({b, index, nearB});
        next = a;
      } else if (inA) {
        next = a;
      } else if (inB) {
        next = b;
      }
    }
    while (!next && !stack.empty()) {
      const Waiting waiting = stack.back();
      stack.pop_back();
      if (waiting.enter <= reach) {
        next = waiting.node;
        if (waiting.index != index) {
          index = waiting.index;
          nodes = index->nodes();
          items = index->items();
        }
      }
    }
    node = next;
  }
}

template <int Axis, bool Negative>
void walkAlong(std::vector<PhysicsWorld::Impl::RayNode>& stack, const Vec3& origin,
               const RayIndex& fixed, const RayIndex& bodies, ClosestBox& query) {
  walk(AxisRay<Axis, Negative>(origin), stack, fixed, bodies, query);
}

}  // namespace

bool PhysicsWorld::Impl::raycast(const Vec3& origin, const Vec3& direction, float length,
                                 RayHit& hit) {
  if (!(length > 0) || !std::isfinite(length)) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
    return false;
  const double d[3] = {direction.x, direction.y, direction.z};
  ClosestBox query;
  const int axis = worldAxis(direction);
  if (axis >= 0) {
    // The unit direction of an axis ray is exactly ±1 on its axis (and the zeros keep their
    // signs, as a division by the length would leave them).
    if (!std::isfinite(d[axis])) return false;
    for (int i = 0; i < 3; ++i) query.direction[i] = i == axis ? (d[i] > 0 ? 1 : -1) : d[i];
  } else {
    const double norm = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(norm > 0) || !std::isfinite(norm)) return false;
    for (int i = 0; i < 3; ++i) query.direction[i] = d[i] / norm;
  }

  syncForQuery();

  query.origin[0] = origin.x;
  query.origin[1] = origin.y;
  query.origin[2] = origin.z;
  query.hitTriggers = raysHitTriggers;
  query.limit = length;

  // The game's rays run along world axes: those compare bounds against the thin box they sweep.
  fixedRays.prepare();
  bodyRays.prepare();
  if (axis >= 0) {
    query.axis = axis;
    const bool negative = query.direction[axis] < 0;
    using Walk =
        void (*)(std::vector<RayNode>&, const Vec3&, const RayIndex&, const RayIndex&, ClosestBox&);
    static constexpr Walk kWalks[3][2] = {{walkAlong<0, false>, walkAlong<0, true>},
                                          {walkAlong<1, false>, walkAlong<1, true>},
                                          {walkAlong<2, false>, walkAlong<2, true>}};
    kWalks[axis][negative](rayStack, origin, fixedRays, bodyRays, query);
  } else {
    walk(SlantRay(origin, query.direction), rayStack, fixedRays, bodyRays, query);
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
