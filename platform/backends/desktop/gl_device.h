#pragma once
// The render device of the desktop: pictures are OpenGL textures with framebuffers (linear
// colour, half floats), cameras are drawn by the SceneRenderer with 4x multisampling, screen
// effects run the fragment shaders of screen_shaders.h, and present() draws the picture into
// the window's back buffer in sRGB. A camera's picture that an interface picture shows is also
// copied into an sRGB texture the interface drawer can draw.
#include "platform/backends/desktop/gl.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backends/desktop/interface/sprite_textures.h"
#include "platform/backends/desktop/scene_renderer.h"
#include "platform/rendering/render_device.h"

namespace platform {
class Log;
class Texture;
}  // namespace platform

namespace platform::desktop {

class GlDevice : public RenderDevice {
 public:
  // Needs the GL context current. `assetsDir` is where shaders/<name>.frag files are found.
  explicit GlDevice(std::string assetsDir);
  ~GlDevice() override;
  // False with the reason when the device's own shaders do not build.
  bool init(std::string& error);

  void drawCamera(const DrawList& list, RenderTexture& target, RenderTexture* depth) override;
  void blit(const RenderTexture& source, RenderTexture& destination, const Material& material,
            int pass) override;
  void present(const RenderTexture& picture) override;

  // The sRGB copy of a camera's picture that the interface shows, as drawn this frame or last;
  // 0 when none was drawn.
  GLuint interfaceTexture(const RenderTexture& picture) const;

  // The framebuffer present() draws into and its size.
  void setScreen(GLuint framebuffer, int width, int height);
  // Draw calls since the last resetDrawCalls (one per instanced batch, pass or present).
  int drawCalls() const { return drawCalls_ + scene_.drawCalls(); }
  void resetDrawCalls();
  void setLog(Log* log) { log_ = log; }

 private:
  struct Target {
    unsigned long serial = 0;
    int width = 0, height = 0;
    GLuint color = 0, depth = 0, fbo = 0;
  };
  struct Program {
    GLuint id = 0;
    std::unordered_map<int, GLint> uniforms;  // property id -> location (-1: not used)
  };
  Target& target(const RenderTexture& picture, bool depth);
  GLuint textureOf(const Texture& texture);
  Program* program(const Material& material);
  // The multisampled buffers a camera of that picture size draws into: one set per size, so
  // that a preview and the screen's view do not make each other's anew every frame.
  struct Multisample {
    int width = 0, height = 0;
    GLuint fbo = 0, color = 0, depth = 0;
  };
  Multisample& multisample(int width, int height);
  // The picture converted to sRGB into its interface texture.
  void copyForInterface(const RenderTexture& picture, const Target& source);
  // A linear picture drawn into a framebuffer in sRGB, with the screen's soft shoulder.
  void drawInSrgb(GLuint picture, GLuint framebuffer, int width, int height);
  void note(const std::string& line);

  std::string assetsDir_;
  SceneRenderer scene_;
  std::unordered_map<const void*, Target> targets_;
  std::map<std::string, Program> programs_;  // shader name + keywords
  GLuint copyProgram_ = 0;
  GLuint presentProgram_ = 0;
  GLuint emptyVao_ = 0;
  GLuint whiteTexture_ = 0;
  SpriteTextures assetPictures_;  // texture assets' pictures (a screen effect's mask), by name
  std::vector<Multisample> multisamples_;
  struct Shown {
    unsigned long serial = 0;
    int width = 0, height = 0;
    GLuint texture = 0, fbo = 0;
  };
  std::unordered_map<const void*, Shown> shown_;
  GLuint screen_ = 0;
  int screenWidth_ = 1, screenHeight_ = 1;
  int drawCalls_ = 0;
  Log* log_ = nullptr;
};

}  // namespace platform::desktop
