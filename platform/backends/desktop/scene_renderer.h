#pragma once
// The 3D view: the sky, every Visual of the open scene lit by one sun with a shadow map,
// hemisphere ambient light and distance fog, and the particle effects as camera-facing quads.
// Visuals are drawn instanced, one draw call per mesh and pass, so the number of draw calls
// does not grow with the course. Only what the camera sees goes to its pass, and only what
// casts a shadow into the sun's box to the shadow pass; round shapes small on screen take the
// coarse meshes, and the back faces of closed shapes are skipped. Reads the scene only.
#include <epoxy/gl.h>

#include <array>
#include <string>
#include <vector>

#include "platform/backends/desktop/mat4.h"
#include "platform/backends/desktop/meshes.h"
#include "platform/rendering/visual.h"

namespace platform {
class Camera;
class Engine;
class ParticleSystem;
}  // namespace platform

namespace platform::desktop {

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs the GL context current; false with the reason when a shader does not build.
  bool init(std::string& error);
  // Draws into the framebuffer `target` of width x height (its colour and depth are cleared).
  void draw(Engine& engine, const Camera& camera, GLuint target, int width, int height);
  int drawCalls() const { return drawCalls_; }
  void resetCounters() { drawCalls_ = 0; }

  static constexpr int kShadowSize = 1024;

 private:
  struct Instance {
    float model[16];
    float color[4];
    float color2[4];
    float params[4];
    float size[4];
  };
  struct Bucket {
    GLuint vao = 0;
    GLuint instances = 0;
    GLsizeiptr capacity = 0;  // bytes of the instance buffer
    std::vector<Instance> data;
  };
  struct Particle {
    float center[4];
    float color[4];
    float stretch[4];
  };
  static constexpr size_t kMeshes = static_cast<size_t>(VisualMesh::Count);
  // A shape is a mesh at a detail level; a bucket holds the instances of one shape, placed
  // either as modelled or mirrored (which turns their faces inside out).
  static constexpr size_t kShapes = kMeshes * 2;
  static constexpr size_t kBuckets = kShapes * 2;
  using Buckets = std::array<Bucket, kBuckets>;
  static size_t shapeOf(VisualMesh mesh, MeshDetail detail);
  static VisualMesh meshOf(size_t bucket);
  static bool mirroredAt(size_t bucket) { return bucket % 2 == 1; }

  // `pixelsPerMetre`: how many pixels across a metre at one metre from the eye shows.
  void gather(Engine& engine, const Mat4& viewProj, const Vec3& eye, float pixelsPerMetre);
  void gatherParticles(Engine& engine, const Vec3& eye);
  void upload(Bucket& bucket);
  void drawBuckets(const Buckets& buckets, bool skipBackFaces);
  void setLighting(GLuint program, const Vec3& eye, float time);

  GLuint visualProgram_ = 0, shadowProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0;
  GLuint emptyVao_ = 0;
  std::array<GLuint, kShapes> meshVbo_{};
  std::array<GLuint, kShapes> meshIbo_{};
  std::array<GLsizei, kShapes> meshVertices_{};  // indices a shape draws
  Buckets opaque_{};
  Buckets shadows_{};     // what casts a shadow into the sun's box
  Buckets seeThrough_{};  // fog layers: blended after everything solid
  GLuint shadowFbo_ = 0, shadowMap_ = 0;
  GLuint particleVao_ = 0, particleCorners_ = 0, particleInstances_ = 0;
  std::vector<Particle> particles_;
  std::vector<Visual*> visuals_;
  std::vector<ParticleSystem*> systems_;
  Mat4 lightViewProj_;
  int drawCalls_ = 0;
};

}  // namespace platform::desktop
