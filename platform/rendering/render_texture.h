#pragma once
// A picture the renderer draws into (a camera's picture, an effect's destination). Headless it
// holds no pixels; it counts what was drawn into it, so tests can see it.
#include <string>

#include "platform/rendering/texture.h"

namespace platform {

class Material;

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, std::string name);

  void resize(int width, int height) { setSize(width, height); }

  // Passes drawn into this picture, and the last of them.
  int writes() const { return writes_; }
  const RenderTexture* lastSource() const { return lastSource_; }
  const Material* lastMaterial() const { return lastMaterial_; }
  int lastPass() const { return lastPass_; }

 private:
  friend class Graphics;
  int writes_ = 0;
  const RenderTexture* lastSource_ = nullptr;
  const Material* lastMaterial_ = nullptr;
  int lastPass_ = -1;
  bool nullMaterialReported_ = false;
};

}  // namespace platform
