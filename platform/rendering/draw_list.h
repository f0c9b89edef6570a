#pragma once
// What one camera draws in one frame, gathered from the scene before a device sees it: the view,
// the solid shapes in batches of one mesh at one level of detail, the shapes that cast a shadow
// into the sun's box, the see-through ones (fog layers, and the solid shapes a see-through rule
// fades), and the particle quads. A device draws the list and reads nothing of the scene.
#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/math.h"
#include "platform/rendering/mat4.h"
#include "platform/rendering/mesh_detail.h"
#include "platform/rendering/visual.h"

namespace platform {

// One shape placed in the world, laid out as a device's shaders read an instance: eight vec4.
struct DrawInstance {
  float model[16];  // column-major: the unit mesh into the world
  float color[4];   // the visual's colours as written in the scene (sRGB, alpha)
  float color2[4];
  float surface[4];  // VisualSurface, pattern scale, 1 where it lies in the sun's box, rim light
  float size[4];     // the visual's size in metres along its own axes; its opacity (1: solid)
};

// One camera-facing quad of a particle effect.
struct DrawParticle {
  float center[4];   // world position; half its size in metres
  float color[4];    // sRGB and alpha
  float stretch[4];  // a world direction the quad is drawn long along, and how many times long
};

// Where the camera looks from and how, and the sun's box its shadows are drawn in.
struct DrawView {
  static constexpr float kNear = 0.1f;  // metres
  static constexpr float kFar = 900.0f;

  int width = 1, height = 1;  // pixels of the picture
  Vec3 eye;
  Vec3 forward, up, right;
  float fieldOfView = 60;  // degrees, vertical
  float aspect = 1;        // width / height
  float tanHalf = 0.577f;  // tangent of half the vertical field of view
  Mat4 viewProj;
  Vec3 sunDirection;  // towards the sun
  Mat4 sunViewProj;   // the box of the world whose shadows are drawn
  float time = 0;     // unscaled seconds since the start (drifting fog)
};

class DrawList {
 public:
  // A batch holds the instances of one mesh at one level of detail, placed either as modelled
  // or mirrored (which turns their faces inside out).
  static constexpr size_t kMeshes = static_cast<size_t>(VisualMesh::Count);
  static constexpr size_t kBatches = kMeshes * 2 * 2;
  using Batches = std::array<std::vector<DrawInstance>, kBatches>;
  static size_t batchOf(VisualMesh mesh, MeshDetail detail, bool mirrored) {
    return (static_cast<size_t>(mesh) + (detail == MeshDetail::Coarse ? kMeshes : 0)) * 2 +
           (mirrored ? 1 : 0);
  }
  static VisualMesh meshOf(size_t batch) { return static_cast<VisualMesh>(batch / 2 % kMeshes); }
  static MeshDetail detailOf(size_t batch) {
    return batch / 2 >= kMeshes ? MeshDetail::Coarse : MeshDetail::Full;
  }
  static bool mirroredAt(size_t batch) { return batch % 2 == 1; }

  DrawView view;
  Batches solid;          // drawn first, depth written
  Batches shadowCasters;  // into the sun's shadow map
  Batches seeThrough;     // blended after the solids and the sky, depth tested, not written
  std::vector<DrawParticle> particles;

  // Empties the list and keeps its storage for the next frame.
  void clear();
  static size_t count(const Batches& batches);
};

}  // namespace platform
