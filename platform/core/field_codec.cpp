#include "platform/core/field_codec.h"

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"
#include "platform/scene_files/template.h"

namespace platform {

std::string jsonTypeName(const Json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "true/false";
  if (j.is_number_integer()) return "a whole number";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "the text " + j.dump();
  if (j.is_array()) return "a list";
  return "an object " + j.dump();
}

std::string pathOf(const SceneObject* object) {
  return object ? object->path() : std::string();
}

void readFloats(float* out, int count, const Json& j, LoadContext& ctx, const char* what) {
  if (!j.is_array() || static_cast<int>(j.size()) != count)
    ctx.fail(std::string("expected ") + what + ", found " + jsonTypeName(j));
  for (int i = 0; i < count; ++i) {
    if (!j[static_cast<size_t>(i)].is_number())
      ctx.fail(std::string("expected ") + what + ", found " + jsonTypeName(j));
    out[i] = j[static_cast<size_t>(i)].get<float>();
  }
}

void FieldCodec<Ref<SceneObject>>::read(Ref<SceneObject>& v, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (j.is_string()) {
    v = ctx.object(j.get<std::string>());
    return;
  }
  if (!j.is_object() || !j.contains("object") || !j["object"].is_string())
    ctx.fail("expected {\"object\": \"path\"}, found " + jsonTypeName(j));
  v = ctx.object(j["object"].get<std::string>());
}

Json FieldCodec<Ref<SceneObject>>::write(const Ref<SceneObject>& v) {
  if (!v) return nullptr;
  return Json{{"object", v->path()}};
}

void FieldCodec<const Template*>::read(const Template*& v, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (j.is_string()) {
    v = ctx.templateFile(j.get<std::string>());
    return;
  }
  if (!j.is_object() || !j.contains("template") || !j["template"].is_string())
    ctx.fail("expected {\"template\": \"file\"}, found " + jsonTypeName(j));
  v = ctx.templateFile(j["template"].get<std::string>());
}

Json FieldCodec<const Template*>::write(const Template* v) {
  if (!v) return nullptr;
  return Json{{"template", v->file()}};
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
  return ctx.component(path, &kind, kind.kind);
}

Json writeComponentRef(const Component* c) {
  if (!c) return nullptr;
  return Json{{"component", c->object().path()}, {"kind", c->typeInfo().kind}};
}

}  // namespace platform
