/*
 * Turns a clip's JSON into curves ready for sampling and maps play time onto the clip. For each
 * curve the property is resolved first, because it settles the value width and whether values
 * step; the keys are read next, and angles and key spacing are derived from them last. A malformed
 * document throws a ContentError naming the file and the place, so no half-read clip is returned.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/field_codec.h"
#include "platform/core/math.h"
#include "platform/core/type_info.h"

namespace platform {

namespace {

[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& what) {
  throw ContentError(file + ": " + where + ": " + what);
}

int widthOf(FieldValue v) {
  switch (v) {
    case FieldValue::Floats3:
      return 3;
    case FieldValue::Floats4:
      return 4;
    default:
      return 1;
  }
}

// Reads one key value of `width` numbers (a bool counts as 0 or 1).
void readValue(const nlohmann::json& j, int width, float* out, const std::string& file,
               const std::string& where) {
  if (width == 1) {
    if (j.is_boolean()) {
      out[0] = j.get<bool>() ? 1.0f : 0.0f;
      return;
    }
    if (!j.is_number())
      fail(file, where, "expected a number or true/false, found " + jsonTypeName(j));
    out[0] = j.get<float>();
    return;
  }
  // The length must match exactly: for a width of 3, both [1, 2] and [1, 2, 3, 4] fail.
  if (!j.is_array() || static_cast<int>(j.size()) != width)
    fail(file, where, "expected a list of " + std::to_string(width) + " numbers");
  for (int i = 0; i < width; ++i) {
    if (!j[static_cast<size_t>(i)].is_number())
      fail(file, where, "expected a list of " + std::to_string(width) + " numbers");
    out[i] = j[static_cast<size_t>(i)].get<float>();
  }
}

// "position", "rotation", "scale", "activeSelf" or "Kind.field" of a registered numeric field.
void readProperty(AnimationCurve& c, const std::string& file, const std::string& where) {
  const std::string& p = c.property;
  if (p == "position" || p == "scale") {
    c.kind = p == "position" ? CurveProperty::Position : CurveProperty::Scale;
    c.width = 3;
    return;
  }
  if (p == "rotation") {
    c.kind = CurveProperty::Rotation;
    c.width = 4;
    return;
  }
  if (p == "activeSelf") {
    c.kind = CurveProperty::ActiveSelf;
    c.step = true;
    return;
  }
  // Splits at the first dot and needs text on both sides, so ".speed" and "Player." are refused.
  size_t dot = p.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == p.size())
    fail(file, where,
         "property \"" + p + "\" is none of position, rotation, scale, activeSelf or Kind.field");
  c.kind = CurveProperty::Field;
  c.component = p.substr(0, dot);
  c.field = p.substr(dot + 1);
  // The kind is looked up while the clip is read, so components must be registered before clips
  // that name them are loaded.
  const TypeInfo* type = ComponentRegistry::instance().find(c.component);
  if (!type) fail(file, where, "property \"" + p + "\": no component kind \"" + c.component + "\"");
  const FieldInfo* info = type->field(c.field);
  if (!info || info->value == FieldValue::None)
    fail(file, where,
         "property \"" + p +
             "\" is not a registered number, colour, vector or true/false field of " + c.component);
  c.width = widthOf(info->value);
  // True/false and whole-number fields hold their value between keys instead of blending.
  if (info->value == FieldValue::Bool || info->value == FieldValue::Int) c.step = true;
}

// fmod keeps the sign of the time, so negatives are shifted up: -0.5 in a length of 2 gives 1.5. A
// time equal to the length gives 0, and a length of zero avoids the division.
float wrap(float t, float length) {
  if (!(length > 0)) return 0;
  float r = std::fmod(t, length);
  return r < 0 ? r + length : r;
}

}  // namespace

// The caller's loop argument decides, not the clip's own setting. At time 3 in a clip of length 2,
// looping gives 1 and not looping gives 2.
float AnimationClip::clipTime(float time, bool loop) const {
  if (loop) return wrap(time, length_);
  return std::clamp(time, 0.0f, length_);
}

AnimationClip AnimationClip::fromJson(const nlohmann::json& doc, const std::string& file) {
  AnimationClip clip;
  clip.file_ = file;
  if (!doc.is_object()) fail(file, "(file)", "a clip is a JSON object");
  if (doc.contains("loop")) {
    if (!doc["loop"].is_boolean()) fail(file, "loop", "expected true or false");
    clip.loop_ = doc["loop"].get<bool>();
  }
  if (!doc.contains("curves") || !doc["curves"].is_array())
    fail(file, "curves", "a clip needs a list of curves");
  float lastKey = 0;
  const nlohmann::json& curves = doc["curves"];
  for (size_t ci = 0; ci < curves.size(); ++ci) {
    const std::string where = "curves[" + std::to_string(ci) + "]";
    const nlohmann::json& j = curves[ci];
    if (!j.is_object()) fail(file, where, "a curve is a JSON object");
    AnimationCurve c;
    if (j.contains("path")) {
      if (!j["path"].is_string()) fail(file, where + ".path", "expected a text");
      c.path = j["path"].get<std::string>();
    }
    if (!j.contains("property") || !j["property"].is_string())
      fail(file, where + ".property", "expected a text");
    c.property = j["property"].get<std::string>();
    readProperty(c, file, where + ".property");
    if (j.contains("interpolation")) {
      const nlohmann::json& mode = j["interpolation"];
      // "linear" does not clear a step already set by the property, so activeSelf still steps.
      if (mode == "step")
        c.step = true;
      else if (mode != "linear")
        fail(file, where + ".interpolation", "expected \"linear\" or \"step\"");
    }
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
      fail(file, where + ".keys", "a curve needs at least one key [time, value]");
    const nlohmann::json& keys = j["keys"];
    // A rotation key is written as three Euler angles but stored as a quaternion of four numbers.
    const int readWidth = c.kind == CurveProperty::Rotation ? 3 : c.width;
    for (size_t ki = 0; ki < keys.size(); ++ki) {
      const std::string kw = where + ".keys[" + std::to_string(ki) + "]";
      const nlohmann::json& k = keys[ki];
      if (!k.is_array() || k.size() != 2 || !k[0].is_number())
        fail(file, kw, "a key is [time, value]");
      const float t = k[0].get<float>();
      if (!std::isfinite(t) || t < 0) fail(file, kw, "key time must be 0 or more");
      // Equal times are refused too, so neighbouring keys always have a gap above zero between
      // them.
      if (!c.times.empty() && !(t > c.times.back())) fail(file, kw, "key times must increase");
      float v[4] = {0, 0, 0, 0};
      readValue(k[1], readWidth, v, file, kw);
      c.times.push_back(t);
      if (c.kind == CurveProperty::Rotation) {
        Quat q = Quat::euler({v[0], v[1], v[2]});
        if (!c.values.empty()) {
          const float* prev = &c.values[c.values.size() - 4];
          // q and -q are the same rotation. A negative dot product means blending would go the
          // long way round, so the sign is flipped to match the key before, as stored.
          if (prev[0] * q.w + prev[1] * q.x + prev[2] * q.y + prev[3] * q.z < 0)
            q = {-q.w, -q.x, -q.y, -q.z};
        }
        c.values.insert(c.values.end(), {q.w, q.x, q.y, q.z});
      } else {
        c.values.insert(c.values.end(), v, v + c.width);
      }
    }
    if (c.kind == CurveProperty::Rotation) {
      for (size_t k = 0; k + 1 < c.times.size(); ++k) {
        const float* a = &c.values[k * 4];
        const float* b = &c.values[(k + 1) * 4];
        // Rounding can lift the dot product just above 1, where acos gives NaN. The result is half
        // the turn between the keys: 90 degrees apart gives about 0.785 radians.
        const float d = std::min(1.0f, a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]);
        c.angles.push_back(std::acos(d));
      }
      // The last key has no successor; the zero keeps one angle per key.
      c.angles.push_back(0);
    }
    // Detects evenly spaced keys, allowing each gap to be 5% off the mean. Times 0, 0.5, 1 give a
    // keyStep of 0.5; times 0, 0.5, 1.5 have a mean of 0.75 and leave it unset.
    if (c.times.size() > 2) {
      const float step =
          (c.times.back() - c.times.front()) / static_cast<float>(c.times.size() - 1);
      bool even = step > 0;
      for (size_t k = 1; even && k < c.times.size(); ++k)
        even = std::fabs(c.times[k] - c.times[k - 1] - step) <= step * 0.05f;
      if (even) c.keyStep = step;
    }
    lastKey = std::max(lastKey, c.times.back());
    clip.curves_.push_back(std::move(c));
  }
  // By default the clip ends at the latest key of its curves, or at 0 without curves. A given
  // length replaces this and may be shorter or longer.
  clip.length_ = lastKey;
  if (doc.contains("length")) {
    if (!doc["length"].is_number() || !(doc["length"].get<float>() > 0))
      fail(file, "length", "expected a number of seconds above 0");
    clip.length_ = doc["length"].get<float>();
  }
  return clip;
}

}  // namespace platform
