#pragma once
// No window and no sound: a fixed frame time, deterministic; the backend of tests, automated play
// and simulation.
#include "platform/core/backend.h"
#include "platform/rendering/camera_renderer.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  static constexpr float kFrameDuration = 1.0f / 60.0f;

  float frameDuration() override { return kFrameDuration; }
  void pollInput(Input& input) override;
  // Runs each active camera's screen effects on recorded pictures.
  void draw(Engine& engine) override;
  // The cameras' pictures of the last frame drawn, for tests.
  const CameraRenderer& renderer() const { return renderer_; }

 private:
  CameraRenderer renderer_;
};

}  // namespace platform
