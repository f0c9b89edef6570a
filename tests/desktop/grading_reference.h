#pragma once
// The grading shader's formulas on the CPU, step for step as docs/presentation.md writes them,
// to compare the shader's pictures with. Pictures are linear RGBA floats, rows from the bottom
// (as OpenGL reads them back), sampled with clamp-to-edge bilinear filtering like the device's.
#include <vector>

#include "platform/core/math.h"

namespace platform {
class Material;
}

namespace grading_test {

struct FloatPicture {
  int width = 0;
  int height = 0;
  std::vector<platform::Vec4> pixels;  // row 0 at the bottom

  FloatPicture() = default;
  FloatPicture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h)) {}
  platform::Vec4& at(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
  const platform::Vec4& at(int x, int y) const {
    return pixels[static_cast<size_t>(y * width + x)];
  }
  platform::Vec4 clamped(int x, int y) const;
  // Bilinear at texture coordinates (u, v), 0..1 across the picture.
  platform::Vec4 sample(float u, float v) const;
};

// The values the shader reads, taken from what the material received.
struct GradingValues {
  platform::Color color;
  float hueCos = 1, hueSin = 0;
  platform::Vec4 hueVector;
  float contrast = 1, brightness = 0.5f, saturation = 1, exposure = 0, gamma = 0, vignette = 0;
  bool blur = false, sharpen = false;
  float blurStrength = 0, centralFactor = 1, sideFactor = 0;
  static GradingValues of(const platform::Material& material);
};

// The picture the grading pass draws from `source` with `mask` as "_MaskTex".
FloatPicture gradeOnCpu(const FloatPicture& source, const FloatPicture& mask,
                        const GradingValues& values);

}  // namespace grading_test
