/*
 * Reads numbers and object or component references from JSON and writes references back, in a form
 * the readers accept. Each value is checked before it is converted, and a bad one is reported
 * through ctx.fail with what was expected and what was found. The code after a check relies on
 * ctx.fail not returning. Paths are turned into objects and components by the LoadContext, not
 * here.
 */
#include "platform/core/field_codec.h"

#include <cmath>
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"

namespace platform {

namespace {

// At most this many characters of a value go into a message.
constexpr size_t kShownLength = 80;

std::string shown(const Json& j) {
  // The replace handler puts a substitute character for invalid UTF-8, where the default would
  // throw while an error message is being built.
  std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kShownLength) text = text.substr(0, kShownLength) + "...";
  return text;
}

}  // namespace

std::string jsonTypeName(const Json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "true/false";
  // Must be tested before is_number, which is true for whole numbers as well.
  if (j.is_number_integer()) return "the whole number " + shown(j);
  if (j.is_number()) return "the number " + shown(j);
  if (j.is_string()) return "the text " + shown(j);
  if (j.is_array()) return "the list " + shown(j);
  return "the object " + shown(j);
}

int readWholeNumber(const Json& j, LoadContext& ctx) {
  // Goes by how the number is stored, so 3.0 is refused even though its value is whole.
  if (!j.is_number_integer()) ctx.fail("expected a whole number, found " + jsonTypeName(j));
  constexpr auto lowest = std::numeric_limits<int>::min();
  constexpr auto highest = std::numeric_limits<int>::max();
  // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed number would
  // become -1 and pass. The largest value accepted is 2147483647.
  const bool fits = j.is_number_unsigned()
                        ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(highest)
                        : j.get<std::int64_t>() >= lowest && j.get<std::int64_t>() <= highest;
  if (!fits)
    ctx.fail("expected a whole number from " + std::to_string(lowest) + " to " +
             std::to_string(highest) + ", found " + shown(j));
  return static_cast<int>(j.get<std::int64_t>());
}

float readNumber(const Json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.fail("expected a number, found " + jsonTypeName(j));
  const double wide = j.get<double>();
  // Checked while still a double, because converting a value outside float's range is undefined.
  // 1e39 is refused here.
  if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max())
    ctx.fail("the number " + shown(j) + " is too large");
  return static_cast<float>(wide);
}

void checkRange(double value, const FieldRange& range, LoadContext& ctx) {
  // Only the low end can be open. For 0 to 1 with lowOpen, 0 is refused and 1 accepted; NaN fails
  // the comparison and is refused too.
  const bool above = range.lowOpen ? value > range.low : value >= range.low;
  if (above && value <= range.high) return;
  auto text = [](double v) { return Json(v).dump(); };
  ctx.fail("must be " + std::string(range.lowOpen ? "above " : "from ") + text(range.low) +
           (range.lowOpen ? " and at most " : " to ") + text(range.high) + ", found " +
           text(value));
}

std::string pathOf(const SceneObject* object) {
  return object ? object->path() : std::string();
}

void readFloats(float* out, int count, const Json& j, LoadContext& ctx, const char* what,
                float bound) {
  if (!j.is_array() || static_cast<int>(j.size()) != count)
    ctx.fail(std::string("expected ") + what + ", found " + jsonTypeName(j));
  // Room for four numbers, so count must not exceed 4.
  float read[4];
  for (int i = 0; i < count; ++i) {
    const Json& element = j[static_cast<size_t>(i)];
    if (!element.is_number())
      ctx.fail(std::string("expected ") + what + ", found " + jsonTypeName(j));
    const double wide = element.get<double>();
    if (!std::isfinite(wide) || std::fabs(wide) > static_cast<double>(bound))
      ctx.fail(std::string("expected ") + what + " with each within ±" + Json(bound).dump() +
               ", found " + shown(j));
    read[i] = static_cast<float>(wide);
  }
  // Nothing changes unless every number is sound.
  for (int i = 0; i < count; ++i) out[i] = read[i];
}

// Takes null, a bare path or an object with an "object" path; null clears the reference.
void FieldCodec<Ref<SceneObject>>::read(Ref<SceneObject>& v, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (j.is_string()) {
    v = ctx.object(j.get<std::string>());
    return;
  }
  // contains comes before the lookup because [] on a const Json must not be given a missing key.
  if (!j.is_object() || !j.contains("object") || !j["object"].is_string())
    ctx.fail("expected {\"object\": \"path\"}, found " + jsonTypeName(j));
  v = ctx.object(j["object"].get<std::string>());
}

Json FieldCodec<Ref<SceneObject>>::write(const Ref<SceneObject>& v) {
  if (!v) return nullptr;
  // The inner braces form a key and value pair, so this builds an object and not a list.
  return Json{{"object", v->path()}};
}

Component* readComponentRef(const Json& j, LoadContext& ctx, const TypeInfo& kind) {
  if (j.is_null()) return nullptr;
  std::string path;
  if (j.is_string())
    path = j.get<std::string>();
  else if (j.is_object() && j.contains("component") && j["component"].is_string())
    path = j["component"].get<std::string>();
  else
    ctx.fail("expected {\"component\": \"path\"}, found " + jsonTypeName(j));
  // The kind asked for is that of the field being read; a "kind" entry in the JSON is not looked
  // at.
  return ctx.component(path, &kind, kind.kind);
}

Json writeComponentRef(const Component* c) {
  if (!c) return nullptr;
  // Records the component's own class, which can differ from the kind the field was declared with.
  return Json{{"component", c->object().path()}, {"kind", c->typeInfo().kind}};
}

}  // namespace platform
