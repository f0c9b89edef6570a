#pragma once
// The unit primitive meshes of Visual (box, cylinder, capsule, sphere, plane) as indexed
// triangle lists of position and normal. Indexed, so that a software renderer shades each
// shared corner once.
#include <cstdint>
#include <vector>

#include "platform/rendering/visual.h"

namespace platform::desktop {

struct MeshVertex {
  float position[3];
  float normal[3];
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // three a triangle
};

Mesh buildMesh(VisualMesh mesh);

}  // namespace platform::desktop
