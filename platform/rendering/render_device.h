#pragma once
// The one way drawing reaches a screen: a camera's view into a picture, a picture into another
// through a material pass, and the final picture shown. The headless backend's device draws
// nothing (Graphics records the passes); the desktop device draws with OpenGL.
namespace platform {

class Camera;
class Engine;
class Material;
class RenderTexture;

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  // What `camera` sees of the open scene, drawn into `target`; with `depth`, the scene's depth
  // into that picture too. Reads the scene only.
  virtual void drawCamera(Engine& engine, const Camera& camera, RenderTexture& target,
                          RenderTexture* depth) = 0;
  // `source` drawn into `destination` through pass `pass` of `material`.
  virtual void blit(const RenderTexture& source, RenderTexture& destination,
                    const Material& material, int pass) = 0;
  // The picture that leaves the last screen effect, shown (stretched to the screen).
  virtual void present(const RenderTexture& picture) = 0;
};

// Draws nothing: headless runs and tests read what Graphics recorded instead.
class RecordingDevice : public RenderDevice {
 public:
  void drawCamera(Engine&, const Camera&, RenderTexture&, RenderTexture*) override {}
  void blit(const RenderTexture&, RenderTexture&, const Material&, int) override {}
  void present(const RenderTexture&) override {}
};

}  // namespace platform
