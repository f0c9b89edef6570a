#include "platform/backends/desktop/meshes.h"

#include <cmath>

namespace platform::desktop {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSegments = 16;

void add(std::vector<MeshVertex>& out, Vec3 p, Vec3 n) {
  out.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
}

// Two triangles a-b-c, a-c-d, all with normal n.
void quad(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  add(out, a, n);
  add(out, b, n);
  add(out, c, n);
  add(out, a, n);
  add(out, c, n);
  add(out, d, n);
}

void box(std::vector<MeshVertex>& out) {
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.0f, 1.0f}) {
      Vec3 n{0, 0, 0}, u{0, 0, 0}, v{0, 0, 0};
      (&n.x)[axis] = s;
      (&u.x)[(axis + 1) % 3] = h;
      (&v.x)[(axis + 2) % 3] = h;
      const Vec3 c = n * h;
      quad(out, c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
}

// A surface of revolution around y: `profile(t)` gives (radius, height, normal radius,
// normal height) for t from 0 (bottom) to 1 (top).
template <class Profile>
void revolve(std::vector<MeshVertex>& out, int rings, Profile profile) {
  for (int r = 0; r < rings; ++r) {
    const auto a = profile(static_cast<float>(r) / rings);
    const auto b = profile(static_cast<float>(r + 1) / rings);
    for (int s = 0; s < kSegments; ++s) {
      const float t0 = 2 * kPi * s / kSegments, t1 = 2 * kPi * (s + 1) / kSegments;
      auto point = [](const auto& p, float t) {
        return Vec3{p[0] * std::cos(t), p[1], p[0] * std::sin(t)};
      };
      auto normal = [](const auto& p, float t) {
        return Vec3{p[2] * std::cos(t), p[3], p[2] * std::sin(t)};
      };
      add(out, point(a, t0), normal(a, t0));
      add(out, point(b, t0), normal(b, t0));
      add(out, point(b, t1), normal(b, t1));
      add(out, point(a, t0), normal(a, t0));
      add(out, point(b, t1), normal(b, t1));
      add(out, point(a, t1), normal(a, t1));
    }
  }
}

struct Ring {
  float v[4];
  float operator[](int i) const { return v[i]; }
};

void cylinder(std::vector<MeshVertex>& out) {
  revolve(out, 1, [](float t) { return Ring{{0.5f, t - 0.5f, 1, 0}}; });
  for (float y : {-0.5f, 0.5f})
    for (int s = 0; s < kSegments; ++s) {
      const float t0 = 2 * kPi * s / kSegments, t1 = 2 * kPi * (s + 1) / kSegments;
      const Vec3 n{0, y * 2, 0};
      add(out, {0, y, 0}, n);
      add(out, {0.5f * std::cos(t0), y, 0.5f * std::sin(t0)}, n);
      add(out, {0.5f * std::cos(t1), y, 0.5f * std::sin(t1)}, n);
    }
}

// Sphere rings from the bottom pole to the top. With `stretch`, the halves are squashed to a
// height of 0.5 - stretch and pulled apart by it, so the whole shape stays 1 high (a capsule).
void sphere(std::vector<MeshVertex>& out, float radius, float stretch) {
  revolve(out, 12, [radius, stretch](float t) {
    const float lat = (t - 0.5f) * kPi;
    const float shift = t < 0.5f ? -stretch : stretch;
    const float height = (radius - stretch) / radius;
    return Ring{{radius * std::cos(lat), radius * height * std::sin(lat) + shift, std::cos(lat),
                 std::sin(lat)}};
  });
}

}  // namespace

std::vector<MeshVertex> buildMesh(VisualMesh mesh) {
  std::vector<MeshVertex> out;
  switch (mesh) {
    case VisualMesh::Box:
      box(out);
      break;
    case VisualMesh::Cylinder:
      cylinder(out);
      break;
    case VisualMesh::Capsule:
      // Round ends a quarter of the height each; the ring that crosses the equator is the
      // straight middle part.
      sphere(out, 0.5f, 0.25f);
      break;
    case VisualMesh::Sphere:
      sphere(out, 0.5f, 0);
      break;
    case VisualMesh::Plane:
      quad(out, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
      break;
    case VisualMesh::Count:
      break;
  }
  return out;
}

}  // namespace platform::desktop
