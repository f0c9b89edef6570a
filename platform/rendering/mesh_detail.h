#pragma once
// Levels of detail of the unit meshes of Visual: round shapes come in two, the full one and a
// coarser one for runners and props too small on screen for their facets to show.
#include "platform/rendering/visual.h"

namespace platform {

enum class MeshDetail { Full, Coarse };

inline bool hasCoarseMesh(VisualMesh mesh) {
  return mesh == VisualMesh::Cylinder || mesh == VisualMesh::Capsule || mesh == VisualMesh::Sphere;
}

}  // namespace platform
