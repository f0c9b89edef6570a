#pragma once
// How each kind of public field is read from a scene file (or the console) and written back for
// inspection. Other parts of the engine layer add specialisations for their own value types.
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/value_limits.h"

namespace platform {

class Component;
class SceneObject;
class Template;
class TypeInfo;
using Json = nlohmann::json;

// A fault in content: the message names the file, the object path and the field.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Resolves what a field refers to while a file is applied. Every failure throws ContentError.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // The object at `path`: inside the template being applied ("" or "." its root), else from
  // the open scene's roots. Never null: a path that leads nowhere fails.
  virtual SceneObject* object(std::string_view path) = 0;
  // The first component on the object at `path` of `kind` (or, when null, named `kindName`;
  // an empty name takes the first component). Never null: none fails.
  virtual Component* component(std::string_view path, const TypeInfo* kind,
                               std::string_view kindName) = 0;
  // The template file, relative to the assets folder, read once and shared. Never null.
  virtual const Template* templateFile(std::string_view file) = 0;
  // Throws ContentError naming the file, the object path and the field; never returns.
  [[noreturn]] virtual void fail(const std::string& message) = 0;
};

std::string jsonTypeName(const Json& j);
// A whole number that fits an int, or a number that fits a float; anything else fails naming
// the value.
int readWholeNumber(const Json& j, LoadContext& ctx);
float readNumber(const Json& j, LoadContext& ctx);

// The values a number field accepts, checked when it is read (a file, the console's `set`).
struct FieldRange {
  double low;
  double high;
  bool lowOpen = false;  // `low` itself is refused
};
void checkRange(double value, const FieldRange& range, LoadContext& ctx);
std::string pathOf(const SceneObject* object);  // "" for none

template <class T, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static void read(bool& v, const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.fail("expected true or false, found " + jsonTypeName(j));
    v = j.get<bool>();
  }
  static Json write(bool v) { return v; }
};

template <>
struct FieldCodec<int> {
  static void read(int& v, const Json& j, LoadContext& ctx) { v = readWholeNumber(j, ctx); }
  static Json write(int v) { return v; }
};

template <>
struct FieldCodec<float> {
  static void read(float& v, const Json& j, LoadContext& ctx) { v = readNumber(j, ctx); }
  static Json write(float v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static void read(std::string& v, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.fail("expected a text, found " + jsonTypeName(j));
    v = j.get<std::string>();
  }
  static Json write(const std::string& v) { return v; }
};

// `count` numbers, each within ±`bound`.
void readFloats(float* out, int count, const Json& j, LoadContext& ctx, const char* what,
                float bound = std::numeric_limits<float>::max());

template <>
struct FieldCodec<Vec3> {
  static void read(Vec3& v, const Json& j, LoadContext& ctx) {
    readFloats(&v.x, 3, j, ctx, "[x, y, z]", kWorldBound);
  }
  static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Vec4> {
  static void read(Vec4& v, const Json& j, LoadContext& ctx) {
    readFloats(&v.x, 4, j, ctx, "[x, y, z, w]");
  }
  static Json write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

template <>
struct FieldCodec<Color> {
  static void read(Color& v, const Json& j, LoadContext& ctx) {
    readFloats(&v.r, 4, j, ctx, "[r, g, b, a]");
  }
  static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

// {"object": "Canvas/WinPanel"} or null.
template <>
struct FieldCodec<Ref<SceneObject>> {
  static void read(Ref<SceneObject>& v, const Json& j, LoadContext& ctx);
  static Json write(const Ref<SceneObject>& v);
};

// {"template": "segments/rooftops.json"} or null. Defined with the templates
// (platform/scene_files/template_field.cpp).
template <>
struct FieldCodec<const Template*> {
  static void read(const Template*& v, const Json& j, LoadContext& ctx);
  static Json write(const Template* v);
};

// {"component": "Canvas/GamePanel/StageText"} (the kind is the field's own) or null.
Component* readComponentRef(const Json& j, LoadContext& ctx, const TypeInfo& kind);
Json writeComponentRef(const Component* c);

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void read(Ref<T>& v, const Json& j, LoadContext& ctx) {
    v = static_cast<T*>(readComponentRef(j, ctx, T::staticType()));
  }
  static Json write(const Ref<T>& v) { return writeComponentRef(v.get()); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(std::vector<T>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected a list, found " + jsonTypeName(j));
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::read(v[i], j[i], ctx);
  }
  static Json write(const std::vector<T>& v) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(FieldCodec<T>::write(e));
    return out;
  }
};

}  // namespace platform
