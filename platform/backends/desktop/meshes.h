#pragma once
// The unit primitive meshes of Visual (box, cylinder, capsule, sphere, plane) as indexed
// triangle lists of position and normal. Indexed, so that a software renderer shades each
// shared corner once. Every closed shape winds its triangles counter-clockwise seen from
// outside (about the normal by the right-hand rule), so its back faces can be skipped.
#include <cstdint>
#include <vector>

#include "platform/rendering/mesh_detail.h"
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

Mesh buildMesh(VisualMesh mesh, MeshDetail detail = MeshDetail::Full);
// The shapes that enclose a volume (all but the plane): their back faces never show.
bool isClosed(VisualMesh mesh);

}  // namespace platform::desktop
