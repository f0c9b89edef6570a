#pragma once
// An animation clip: curves keyed in time, each for one property of one object below the
// animated object. Read from a clip file (format in docs/animation.md); immutable once loaded,
// shared by every animator that plays it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// What a curve drives. Transform properties are the object's local values; rotation is keyed
// in Euler degrees and kept as quaternions (w, x, y, z).
enum class CurveProperty { Position, Rotation, Scale, ActiveSelf, Field };

struct AnimationCurve {
  std::string path;      // child path from the animated object; "" for the object itself
  std::string property;  // as written: "rotation", "CanvasGroup.alpha", ...
  CurveProperty kind = CurveProperty::Position;
  std::string component;      // Field: the component kind ("CanvasGroup")
  std::string field;          // Field: the registered field ("alpha")
  int width = 1;              // floats per key value: 1, 3 or 4
  bool step = false;          // hold each key's value until the next key (else linear)
  std::vector<float> times;   // ascending seconds
  std::vector<float> values;  // `width` floats per key
  std::vector<float> angles;  // Rotation: the angle between each key and the next, radians
  float keyStep = 0;          // > 0 when the keys are evenly spaced: found without a search

  // The value at `time` (clamped to the first and last key) into `out` (`width` floats).
  void sample(float time, float* out) const;
  // Key angles (radians) above which rotations turn exactly evenly rather than by a normalised
  // blend (29 degrees; below it the blend is off by under 0.05 degrees).
  static constexpr float kEvenTurnAbove = 0.5f;
};

class AnimationClip {
 public:
  // Throws ContentError naming `file` and the place in it.
  static AnimationClip fromJson(const nlohmann::json& doc, const std::string& file);

  const std::string& file() const { return file_; }
  float length() const { return length_; }
  bool loop() const { return loop_; }
  const std::vector<AnimationCurve>& curves() const { return curves_; }
  // Clip time for a state's running time: wrapped when looping, held at the end otherwise.
  float clipTime(float time, bool loop) const;

 private:
  std::string file_;
  float length_ = 0;
  bool loop_ = false;
  std::vector<AnimationCurve> curves_;
};

// Inline: called for every curve of every playing state each frame.
inline void AnimationCurve::sample(float time, float* out) const {
  const size_t n = times.size();
  const size_t w = static_cast<size_t>(width);
  const float* t = times.data();
  const float* v = values.data();
  // Before the first key and after the last, that key's value.
  if (n == 1 || !(time > t[0])) {
    std::copy_n(v, w, out);
    return;
  }
  if (!(time < t[n - 1])) {
    std::copy_n(v + (n - 1) * w, w, out);
    return;
  }
  // The last key at or before `time` (there is one after it).
  size_t i = 0;
  if (keyStep > 0) {
    i = std::min(n - 2, static_cast<size_t>((time - t[0]) * (1.0f / keyStep)));
    while (i > 0 && t[i] > time) --i;
    while (t[i + 1] <= time) ++i;
  } else {
    i = static_cast<size_t>(std::upper_bound(t, t + n, time) - t) - 1;
  }
  const float* a = v + i * w;
  if (step) {
    std::copy_n(a, w, out);
    return;
  }
  const float* b = a + w;
  const float f = (time - t[i]) / (t[i + 1] - t[i]);
  if (kind != CurveProperty::Rotation) {
    for (size_t k = 0; k < w; ++k) out[k] = a[k] + (b[k] - a[k]) * f;
    return;
  }
  float wa = 1 - f, wb = f;
  const float theta = angles[i];
  if (theta > kEvenTurnAbove) {
    // Even turning between keys far apart (keys are stored in one hemisphere: the short way
    // round). Between closer keys the normalised blend is off by under 0.05 degrees.
    const float s = 1.0f / std::sin(theta);
    wa = std::sin(wa * theta) * s;
    wb = std::sin(f * theta) * s;
  }
  float len = 0;
  for (size_t k = 0; k < 4; ++k) {
    out[k] = a[k] * wa + b[k] * wb;
    len += out[k] * out[k];
  }
  if (theta <= kEvenTurnAbove && len > 0) {
    const float inv = 1.0f / std::sqrt(len);
    for (size_t k = 0; k < 4; ++k) out[k] *= inv;
  }
}

}  // namespace platform
