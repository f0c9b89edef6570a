#pragma once
// Full-screen colour grading on a camera: after the camera drew, hands the grading parameters to
// the grading material and draws the camera's picture through it, pass 0. No image work here.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {
class Material;
class Texture;
}  // namespace platform

namespace game {

class ColorGrading : public platform::Component {
  ROOFTOP_COMPONENT(ColorGrading)
 public:
  // Scene parameters, in declaration order. Ranges are the scene author's; nothing is clamped.
  platform::Color Color = platform::Color::white();
  int Hue = 0;                                  // degrees, -180..180
  float Contrast = 0;                           // 0..1
  float Brightness = 0;                         // -1..1
  float Saturation = 0;                         // -1..1
  float Exposure = 0;                           // -1..1
  float Gamma = 0;                              // -1..1
  float Sharpness = 0;                          // 0..1
  float Blur = 0;                               // 0..1
  const platform::Texture* BlurMask = nullptr;  // where the blur applies; white when none
  float Vignette = 0;                           // 0..1
  platform::Material* material = nullptr;       // the grading material

  // Sets the shader-global "_MaskTex" once; a mask changed later needs a new component.
  void awake() override;
  void onRenderImage(platform::RenderTexture& source,
                     platform::RenderTexture& destination) override;

  // The material property identifiers and keyword names shared by every instance, made once.
  struct Ids {
    int Color, HueCos, HueSin, HueVector, Contrast, Brightness, Saturation, Exposure, Gamma,
        CentralFactor, SideFactor, Blur, MaskTex, Vignette;
    const char* BlurKeyword;
    const char* SharpenKeyword;
  };
  static const Ids& ids();
};

}  // namespace game
