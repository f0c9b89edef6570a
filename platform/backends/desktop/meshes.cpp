#include "platform/backends/desktop/meshes.h"

#include <cmath>

namespace platform::desktop {

namespace {

constexpr float kPi = 3.14159265f;

struct Rounding {
  int segments;  // around a round shape
  int rings;     // from pole to pole (even: the equator is a ring)
};
constexpr Rounding kFull{12, 8};
constexpr Rounding kCoarse{8, 6};

uint16_t add(Mesh& m, Vec3 p, Vec3 n) {
  m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
  return static_cast<uint16_t>(m.vertices.size() - 1);
}

void triangle(Mesh& m, uint16_t a, uint16_t b, uint16_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Four corners a-b-c-d with normal n, as two triangles.
void quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
  const uint16_t i = add(m, a, n), j = add(m, b, n), k = add(m, c, n), l = add(m, d, n);
  triangle(m, i, j, k);
  triangle(m, i, k, l);
}

// The vector of the given length along axis 0 (x), 1 (y) or 2 (z), taken modulo 3.
Vec3 alongAxis(int axis, float length) {
  switch (axis % 3) {
    case 0:
      return {length, 0, 0};
    case 1:
      return {0, length, 0};
    default:
      return {0, 0, length};
  }
}

void box(Mesh& m) {
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.0f, 1.0f}) {
      const Vec3 n = alongAxis(axis, s), u = alongAxis(axis + 1, h), v = alongAxis(axis + 2, h);
      const Vec3 c = n * h;
      // u x v points along +axis: the far side runs the other way round.
      if (s > 0)
        quad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
      else
        quad(m, c - u + v, c + u + v, c + u - v, c - u - v, n);
    }
}

// A surface of revolution around y through the given rows, each (radius, height, normal
// radius, normal height); consecutive rows are joined by a band of quads.
struct Row {
  float radius, height, normalRadius, normalHeight;
};

void revolve(Mesh& m, const std::vector<Row>& rows, int segments) {
  const auto first = static_cast<uint16_t>(m.vertices.size());
  for (const Row& r : rows)
    for (int s = 0; s <= segments; ++s) {
      const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      add(m, {r.radius * std::cos(t), r.height, r.radius * std::sin(t)},
          {r.normalRadius * std::cos(t), r.normalHeight, r.normalRadius * std::sin(t)});
    }
  const auto stride = static_cast<size_t>(segments) + 1;
  for (size_t r = 0; r + 1 < rows.size(); ++r)
    for (size_t s = 0; s < static_cast<size_t>(segments); ++s) {
      const auto a = static_cast<uint16_t>(first + r * stride + s);
      const auto b = static_cast<uint16_t>(a + stride);
      triangle(m, a, b, static_cast<uint16_t>(b + 1));
      triangle(m, a, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(a + 1));
    }
}

void disc(Mesh& m, float y, int segments) {
  const bool up = y > 0;
  const Vec3 n{0, up ? 1.0f : -1.0f, 0};
  const uint16_t centre = add(m, {0, y, 0}, n);
  const auto first = static_cast<uint16_t>(m.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    add(m, {0.5f * std::cos(t), y, 0.5f * std::sin(t)}, n);
  }
  // Growing angles turn about -y: the disc facing up takes its corners the other way.
  for (int s = 0; s < segments; ++s) {
    const auto a = static_cast<uint16_t>(first + s), b = static_cast<uint16_t>(first + s + 1);
    if (up)
      triangle(m, centre, b, a);
    else
      triangle(m, centre, a, b);
  }
}

// Sphere rows from the bottom pole to the top. With `stretch`, the halves are squashed to a
// height of 0.5 - stretch and pulled apart by it, with the equator twice, so the whole shape
// stays 1 high (a capsule whose straight middle joins the two equators).
void sphere(Mesh& m, float stretch, Rounding rounding) {
  std::vector<Row> rows;
  const float squash = (0.5f - stretch) / 0.5f;
  const int rings = rounding.rings;
  for (int r = 0; r <= rings; ++r) {
    const float lat = (static_cast<float>(r) / static_cast<float>(rings) - 0.5f) * kPi;
    const float c = std::cos(lat), s = std::sin(lat);
    const auto row = [&](float shift) { return Row{0.5f * c, 0.5f * squash * s + shift, c, s}; };
    if (2 * r == rings && stretch > 0) {
      rows.push_back(row(-stretch));
      rows.push_back(row(stretch));
    } else {
      rows.push_back(row(2 * r < rings ? -stretch : stretch));
    }
  }
  revolve(m, rows, rounding.segments);
}

}  // namespace

Mesh buildMesh(VisualMesh mesh, MeshDetail detail) {
  const Rounding rounding = detail == MeshDetail::Full ? kFull : kCoarse;
  Mesh m;
  switch (mesh) {
    case VisualMesh::Box:
      box(m);
      break;
    case VisualMesh::Cylinder:
      revolve(m, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, rounding.segments);
      disc(m, -0.5f, rounding.segments);
      disc(m, 0.5f, rounding.segments);
      break;
    case VisualMesh::Capsule:
      sphere(m, 0.25f, rounding);
      break;  // round ends a quarter high each
    case VisualMesh::Sphere:
      sphere(m, 0, rounding);
      break;
    case VisualMesh::Plane:
      quad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
      break;
    case VisualMesh::Count:
      break;
  }
  return m;
}

bool isClosed(VisualMesh mesh) {
  return mesh != VisualMesh::Plane;
}

}  // namespace platform::desktop
