#pragma once
// A picture the renderer can sample, by asset name. Headless it holds no pixels.
#include <string>

#include "platform/core/field_codec.h"

namespace platform {

class Texture {
 public:
  Texture(std::string name, int width, int height);
  virtual ~Texture();  // a texture set as a shader global is unset as it goes
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Distinct for every texture of the run, so a drawing device can tell a new texture from one
  // made at the address of a texture that is gone.
  unsigned long serial() const { return serial_; }

  // The plain white texture, named "white"; lives for the whole run.
  static const Texture* whiteTexture();

 protected:
  void setSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  std::string name_;
  int width_;
  int height_;
  unsigned long serial_;
};

// {"texture": "masks/blur.png"} (through TextureLibrary) or null for none.
template <>
struct FieldCodec<const Texture*> {
  static void read(const Texture*& v, const Json& j, LoadContext& ctx);
  static Json write(const Texture* v);
};

}  // namespace platform
