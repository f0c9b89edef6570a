#pragma once
// Interface pictures (PNG under the assets folder) as OpenGL textures, loaded with stb_image on
// first use and kept for the window's life. A picture that cannot be read is reported once and
// drawn as its plain colour.
#include <functional>
#include <string>
#include <unordered_map>

namespace platform::desktop {

class SpriteTextures {
 public:
  struct Texture {
    unsigned id = 0;  // 0: none
    int width = 0, height = 0;
  };
  using Report = std::function<void(const std::string&)>;

  SpriteTextures() = default;
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;
  ~SpriteTextures();  // with the GL context current

  // `name` relative to `assetsDir` ("sprites/ui/coin.png"). `bottomRowFirst`: the picture's
  // bottom row goes to texture row 0, as pictures sampled at screen positions (a screen
  // effect's mask) want it; interface sprites keep the file's order.
  const Texture& get(const std::string& assetsDir, const std::string& name, const Report& report,
                     bool bottomRowFirst = false);
  // Without a GL context (measuring the draw lists alone): every picture draws as its colour.
  void withoutTextures() { loading_ = false; }

 private:
  std::unordered_map<std::string, Texture> textures_;
  bool loading_ = true;
};

}  // namespace platform::desktop
