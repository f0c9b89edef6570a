#pragma once
// The 3D view of a draw list: the sky, the shapes lit by one sun with a shadow map, hemisphere
// ambient light and distance fog, and the particle quads facing the camera. Each batch of the
// list is one instanced draw call per pass, so the number of draw calls does not grow with the
// course; the back faces of closed shapes are skipped. What is left out (outside the view, too
// small for the full mesh) the list has decided.
#include "platform/backends/desktop/gl.h"

#include <array>
#include <string>
#include <vector>

#include "platform/backends/desktop/meshes.h"
#include "platform/rendering/draw_list.h"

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
  void draw(const DrawList& list, GLuint target, int width, int height);
  int drawCalls() const { return drawCalls_; }
  void resetCounters() { drawCalls_ = 0; }

  static constexpr int kShadowSize = 1024;

 private:
  // The vertex arrays of one kind of batch: a mesh at a level of detail, with its instance
  // buffer, which keeps its storage from frame to frame and grows when a frame needs more.
  struct Bucket {
    GLuint vao = 0;
    GLuint instances = 0;
    GLsizeiptr capacity = 0;  // bytes of the instance buffer
  };
  static constexpr size_t kMeshes = DrawList::kMeshes;
  static constexpr size_t kShapes = kMeshes * 2;  // every mesh at both levels of detail
  static constexpr size_t kBuckets = DrawList::kBatches;
  using Buckets = std::array<Bucket, kBuckets>;

  void upload(Bucket& bucket, const std::vector<DrawInstance>& instances);
  void drawBuckets(Buckets& buckets, const DrawList::Batches& batches, bool skipBackFaces);
  void setLighting(GLuint program, const DrawView& view);

  GLuint visualProgram_ = 0, shadowProgram_ = 0, skyProgram_ = 0, particleProgram_ = 0;
  GLuint emptyVao_ = 0;
  std::array<GLuint, kShapes> meshVbo_{};
  std::array<GLuint, kShapes> meshIbo_{};
  std::array<GLsizei, kShapes> meshVertices_{};  // indices a shape draws
  Buckets solid_{};
  Buckets shadows_{};
  Buckets seeThrough_{};
  GLuint shadowFbo_ = 0, shadowMap_ = 0;
  GLuint particleVao_ = 0, particleCorners_ = 0, particleInstances_ = 0;
  int drawCalls_ = 0;
};

}  // namespace platform::desktop
