/*
 * Converts the scene's grading parameters to the values the shader receives and draws the camera's
 * picture through the material. awake() publishes the blur mask once as a global texture, while
 * onRenderImage() writes the other parameters to the material on each call, before the blit that
 * uses them. Blur and sharpening are also switched by keywords, so each call must set or clear
 * both to match the current values.
 */
#include "presentation/color_grading.h"

#include <cmath>

#include "platform/core/describe.h"
#include "platform/rendering/graphics.h"
#include "platform/rendering/material.h"
#include "platform/rendering/shader.h"
#include "platform/rendering/texture.h"

namespace game {

namespace {

constexpr float kDegreesToRadians = 0.0174532924f;  // pi / 180 in single precision
// The grey axis as the grading shader is tuned to it: the decimal 0.57735, not exactly 1/sqrt(3).
constexpr platform::Vec4 kHueVector{0.57735f, 0.57735f, 0.57735f, 0.0f};

}  // namespace

ROOFTOP_DEFINE_COMPONENT(ColorGrading)

void ColorGrading::describe(platform::Describe<ColorGrading>& d) {
  d.field("Color", &ColorGrading::Color);
  d.field("Hue", &ColorGrading::Hue);
  d.field("Contrast", &ColorGrading::Contrast);
  d.field("Brightness", &ColorGrading::Brightness);
  d.field("Saturation", &ColorGrading::Saturation);
  d.field("Exposure", &ColorGrading::Exposure);
  d.field("Gamma", &ColorGrading::Gamma);
  d.field("Sharpness", &ColorGrading::Sharpness);
  d.field("Blur", &ColorGrading::Blur);
  d.field("BlurMask", &ColorGrading::BlurMask);
  d.field("Vignette", &ColorGrading::Vignette);
  d.field("material", &ColorGrading::material);
}

// The initialisers are matched to the members of Ids by position. Fourteen of them are plain ints,
// so swapping two would still compile and send values to the wrong properties.
const ColorGrading::Ids& ColorGrading::ids() {
  using platform::Material;
  static const Ids all{Material::propertyToID("_Color"),
                       Material::propertyToID("_HueCos"),
                       Material::propertyToID("_HueSin"),
                       Material::propertyToID("_HueVector"),
                       Material::propertyToID("_Contrast"),
                       Material::propertyToID("_Brightness"),
                       Material::propertyToID("_Saturation"),
                       Material::propertyToID("_Exposure"),
                       Material::propertyToID("_Gamma"),
                       Material::propertyToID("_CentralFactor"),
                       Material::propertyToID("_SideFactor"),
                       Material::propertyToID("_Blur"),
                       Material::propertyToID("_MaskTex"),
                       Material::propertyToID("_Vignette"),
                       "BLUR",
                       "SHARPEN"};
  return all;
}

void ColorGrading::awake() {
  // The texture is global to shaders, so with several instances the last one to awake decides the
  // mask for all.
  platform::Shader::setGlobalTexture(ids().MaskTex,
                                     BlurMask ? BlurMask : platform::Texture::whiteTexture());
}

void ColorGrading::onRenderImage(platform::RenderTexture& source,
                                 platform::RenderTexture& destination) {
  // Without its material the effect has nothing to draw with: the pass reports that once and
  // the camera's picture goes on ungraded.
  if (!material) {
    platform::Graphics::blit(source, destination, nullptr, 0);
    return;
  }
  const Ids& id = ids();
  platform::Material& m = *material;
  // Hue 0 gives cosine 1 and sine 0; Hue 90 gives about 0 and 1.
  const float hue = static_cast<float>(Hue) * kDegreesToRadians;
  m.setColor(id.Color, Color);
  m.setFloat(id.HueCos, std::cos(hue));
  m.setFloat(id.HueSin, std::sin(hue));
  m.setVector(id.HueVector, kHueVector);
  // Shifts the scene ranges: Contrast 0..1 becomes 1..2, Brightness -1..1 becomes 0..1 with 0 at
  // 0.5, and Saturation -1..1 becomes 0..2.
  m.setFloat(id.Contrast, Contrast + 1.0f);
  m.setFloat(id.Brightness, 0.5f + Brightness * 0.5f);
  m.setFloat(id.Saturation, Saturation + 1.0f);
  m.setFloat(id.Exposure, Exposure);
  m.setFloat(id.Gamma, Gamma);
  m.setFloat(id.Vignette, Vignette * 2.5f);
  // Zero or less turns the keyword off and leaves the old "_Blur" value on the material.
  if (Blur > 0) {
    m.enableKeyword(id.BlurKeyword);
    m.setFloat(id.Blur, Blur);
  } else {
    m.disableKeyword(id.BlurKeyword);
  }
  if (Sharpness > 0) {
    m.enableKeyword(id.SharpenKeyword);
    // The central factor exceeds four side factors by 1 at any strength: Sharpness 0.5 gives 2.6
    // and 0.4, and 2.6 - 4 * 0.4 = 1.
    m.setFloat(id.CentralFactor, 1.0f + Sharpness * 3.2f);
    m.setFloat(id.SideFactor, Sharpness * 0.8f);
  } else {
    m.disableKeyword(id.SharpenKeyword);
  }
  platform::Graphics::blit(source, destination, material, 0);
}

}  // namespace game
