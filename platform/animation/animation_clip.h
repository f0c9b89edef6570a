#pragma once
// An animation clip: curves keyed in time, each for one property of one object below the
// animated object. Read from a clip file (format in docs/animation.md); immutable once loaded,
// shared by every animator that plays it.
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

}  // namespace platform
