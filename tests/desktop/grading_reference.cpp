/*
 * Grades a picture pixel by pixel in plain C++, as a yardstick for the shader. GradingValues::of
 * reads the settings back from a material, and gradeOnCpu applies them in a fixed order: sharpen
 * and blur on linear colour, then the colour steps and vignette on display values, then back to
 * linear. Neighbouring pixels are always read from the untouched source, so the result does not
 * depend on the order of the loop.
 */
#include "grading_reference.h"

#include <algorithm>
#include <cmath>

#include "platform/rendering/material.h"

namespace grading_test {

using platform::Vec3;
using platform::Vec4;

namespace {

constexpr float kDisplayGamma = 2.2f;
constexpr Vec3 kLuma{0.2126f, 0.7152f, 0.0722f};

Vec3 rgb(const Vec4& v) {
  return {v.x, v.y, v.z};
}
Vec3 mul(const Vec3& a, const Vec3& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
// Negative channels, which sharpening can produce, are raised to 0 first, because a fractional
// power of a negative number is NaN.
Vec3 powv(const Vec3& c, float e) {
  return {std::pow(std::max(c.x, 0.0f), e), std::pow(std::max(c.y, 0.0f), e),
          std::pow(std::max(c.z, 0.0f), e)};
}
Vec3 mix(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * t;
}

}  // namespace

Vec4 FloatPicture::clamped(int x, int y) const {
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  return pixels[static_cast<size_t>(y * width + x)];
}

Vec4 FloatPicture::sample(float u, float v) const {
  // Pixel centres lie at half steps, hence the 0.5. At width 48, u = 0.25 gives 11.5, an even mix
  // of columns 11 and 12. Near the left edge x is negative, where floor keeps the fraction between
  // 0 and 1 and a plain cast would not.
  const float x = u * static_cast<float>(width) - 0.5f;
  const float y = v * static_cast<float>(height) - 0.5f;
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto lerp4 = [](const Vec4& a, const Vec4& b, float t) {
    return Vec4{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
  };
  return lerp4(lerp4(clamped(x0, y0), clamped(x0 + 1, y0), fx),
               lerp4(clamped(x0, y0 + 1), clamped(x0 + 1, y0 + 1), fx), fy);
}

GradingValues GradingValues::of(const platform::Material& m) {
  auto id = [](const char* name) { return platform::Material::propertyToID(name); };
  GradingValues v;
  v.color = m.getColor(id("_Color"));
  v.hueCos = m.getFloat(id("_HueCos"));
  v.hueSin = m.getFloat(id("_HueSin"));
  v.hueVector = m.getVector(id("_HueVector"));
  v.contrast = m.getFloat(id("_Contrast"));
  v.brightness = m.getFloat(id("_Brightness"));
  v.saturation = m.getFloat(id("_Saturation"));
  v.exposure = m.getFloat(id("_Exposure"));
  v.gamma = m.getFloat(id("_Gamma"));
  v.vignette = m.getFloat(id("_Vignette"));
  v.blur = m.isKeywordEnabled("BLUR");
  v.sharpen = m.isKeywordEnabled("SHARPEN");
  v.blurStrength = m.getFloat(id("_Blur"));
  v.centralFactor = m.getFloat(id("_CentralFactor"));
  v.sideFactor = m.getFloat(id("_SideFactor"));
  return v;
}

FloatPicture gradeOnCpu(const FloatPicture& source, const FloatPicture& mask,
                        const GradingValues& g) {
  FloatPicture out(source.width, source.height);
  const Vec3 k = rgb(g.hueVector);
  const Vec3 tint{g.color.r, g.color.g, g.color.b};
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(source.width);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(source.height);
      auto near = [&](float dx, float dy) {
        return rgb(source.sample(u + dx / static_cast<float>(source.width),
                                 v + dy / static_cast<float>(source.height)));
      };
      const Vec4 s = source.clamped(x, y);
      Vec3 c = rgb(s);
      if (g.sharpen)
        c = c * g.centralFactor -
            (near(1, 0) + near(-1, 0) + near(0, 1) + near(0, -1)) * g.sideFactor;
      if (g.blur) {
        // The weights 4 + 4 x 2 + 4 x 1 add up to 16, so a flat area keeps its colour. The blur
        // starts from the source pixel, not the sharpened one, so full strength under a white mask
        // replaces the sharpening.
        const Vec3 blurred =
            (rgb(s) * 4.0f +
             (near(1.5f, 0) + near(-1.5f, 0) + near(0, 1.5f) + near(0, -1.5f)) * 2.0f +
             near(1.5f, 1.5f) + near(-1.5f, 1.5f) + near(1.5f, -1.5f) + near(-1.5f, -1.5f)) /
            16.0f;
        c = mix(c, blurred, std::clamp(g.blurStrength, 0.0f, 1.0f) * mask.sample(u, v).x);
      }
      c = powv(c, 1.0f / kDisplayGamma);
      c = mul(c, tint);
      c = c * std::exp2(g.exposure);
      // Rodrigues' rotation of the colour about k, which must have length 1. Cosine 1 and sine 0
      // leave the colour as it is.
      c = c * g.hueCos + platform::cross(k, c) * g.hueSin +
          k * platform::dot(k, c) * (1 - g.hueCos);
      const float grey = platform::dot(c, kLuma);
      c = mix(Vec3{grey, grey, grey}, c, g.saturation);
      c = (c - Vec3{0.5f, 0.5f, 0.5f}) * g.contrast + Vec3{0.5f, 0.5f, 0.5f};
      // Brightness 0.5 is neutral here, as is gamma 0 in the next step, where the exponent becomes
      // 1.
      c = c * (2.0f * g.brightness);
      c = powv(c, std::exp2(-g.gamma));
      // The factor, the square root of 2, makes the squared distance 1 in the corners and 0.5 at
      // the middle of an edge. A vignette of 2.5 thus takes the corners to 1 - 0.4 x 2.5 = 0.
      const float dx = (u - 0.5f) * 1.41421356f, dy = (v - 0.5f) * 1.41421356f;
      c = c * std::clamp(1.0f - 0.4f * g.vignette * (dx * dx + dy * dy), 0.0f, 1.0f);
      c = powv(c, kDisplayGamma);
      out.at(x, y) = {c.x, c.y, c.z, s.w};
    }
  return out;
}

}  // namespace grading_test
