#pragma once
// Drawing one picture into another through a material pass (screen effects): while a backend
// draws, the pass goes to that backend's render device (the headless one records it).
namespace platform {

class Log;
class Material;
class RenderDevice;
class RenderTexture;

class Graphics {
 public:
  // Draws `source` into `destination` through pass `pass` of `material`. A null material
  // draws nothing and is reported with one log line per destination picture (not per frame,
  // so an effect missing its material does not flood the log). Outside a backend's drawing
  // there is no device and nothing is drawn, but the destination still counts the write.
  static void blit(RenderTexture& source, RenderTexture& destination, Material* material,
                   int pass = 0);

  // Where report lines go: the engine's log while a backend draws; standard error when unset.
  static void setLog(Log* log);
  static Log* log();
  // The device passes are drawn by: the backend's while it draws; none when unset.
  static void setDevice(RenderDevice* device);
  static RenderDevice* device();
};

}  // namespace platform
