#pragma once
// The unit primitive meshes of Visual (box, cylinder, capsule, sphere, plane) as triangle lists
// of position and normal.
#include <vector>

#include "platform/rendering/visual.h"

namespace platform::desktop {

struct MeshVertex {
  float position[3];
  float normal[3];
};

std::vector<MeshVertex> buildMesh(VisualMesh mesh);

}  // namespace platform::desktop
