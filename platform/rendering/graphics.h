#pragma once
// Drawing one picture into another through a material pass (screen effects). Every pass is
// recorded; while a backend draws, it also goes to that backend's render device.
#include <vector>

namespace platform {

class Log;
class Material;
class RenderDevice;
class RenderTexture;

// One pass drawn. The pointers identify the pictures and the material; a picture may be gone
// by the time a test reads the record.
struct BlitRecord {
  const RenderTexture* source;
  const RenderTexture* destination;
  const Material* material;
  int pass;
};

class Graphics {
 public:
  // Draws `source` into `destination` through pass `pass` of `material`. A null material
  // draws nothing and is reported with one log line per destination picture (not per frame,
  // so an effect missing its material does not flood the log).
  static void blit(RenderTexture& source, RenderTexture& destination, Material* material,
                   int pass = 0);

  // Passes drawn since the last clearPasses(); the renderer clears at the start of each
  // frame's drawing, so during and after a frame these are that frame's passes.
  static const std::vector<BlitRecord>& passes();
  static void clearPasses();

  // Where report lines go: the engine's log while a backend draws; standard error when unset.
  static void setLog(Log* log);
  static Log* log();
  // The device passes are drawn by: the backend's while it draws; none (record only) when unset.
  static void setDevice(RenderDevice* device);
  static RenderDevice* device();
};

}  // namespace platform
