#pragma once
// A picture the renderer draws into (a camera's picture, an effect's destination, a preview a
// panel shows). Headless it holds no pixels; it counts what was drawn into it, so tests can see
// it.
#include <string>

#include "platform/core/field_codec.h"
#include "platform/rendering/texture.h"

namespace platform {

class Material;

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, std::string name);

  void resize(int width, int height) { setSize(width, height); }

  // Passes drawn into this picture, and the picture the last of them drew from.
  int writes() const { return writes_; }
  const RenderTexture* lastSource() const { return lastSource_; }

  // Interface pictures showing this one now (each while it is active and enabled): a camera
  // whose target this is draws only while one does.
  void addViewer() { ++viewers_; }
  void removeViewer() {
    if (viewers_ > 0) --viewers_;
  }
  int viewers() const { return viewers_; }
  bool shown() const { return viewers_ > 0; }

 private:
  friend class Graphics;
  int writes_ = 0;
  const RenderTexture* lastSource_ = nullptr;
  bool nullMaterialReported_ = false;
  int viewers_ = 0;
};

// {"renderTexture": "previews/shop", "width": 640, "height": 800} or null: the picture of that
// name (through RenderTextureLibrary), made at that size (both from 1 to 4096) or, without a
// size, at the size it has.
template <>
struct FieldCodec<RenderTexture*> {
  static void read(RenderTexture*& v, const Json& j, LoadContext& ctx);
  static Json write(const RenderTexture* v);
};

}  // namespace platform
