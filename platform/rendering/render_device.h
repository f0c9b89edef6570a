#pragma once
// The one way drawing reaches a screen: a camera's draw list into a picture, a picture into
// another through a material pass, and the final picture shown. The headless backend's device
// draws nothing and records what it is given; the desktop device draws with OpenGL.
namespace platform {

class DrawList;
class Material;
class RenderTexture;

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  // False when the device draws no cameras (a recorder not asked to keep lists): the scene is
  // then not gathered at all.
  virtual bool drawsCameras() const { return true; }
  // The start of a frame's drawing, before its first camera.
  virtual void beginFrame() {}
  // What a camera sees, as gathered into `list`, drawn into `target`; with `depth`, the depth
  // of the view into that picture too.
  virtual void drawCamera(const DrawList& list, RenderTexture& target, RenderTexture* depth) = 0;
  // `source` drawn into `destination` through pass `pass` of `material`.
  virtual void blit(const RenderTexture& source, RenderTexture& destination,
                    const Material& material, int pass) = 0;
  // The picture that leaves the last screen effect, shown (stretched to the screen).
  virtual void present(const RenderTexture& picture) = 0;
};

}  // namespace platform
