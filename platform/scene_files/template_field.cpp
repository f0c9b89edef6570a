// The codec of template fields, declared with the other field codecs in the core
// (platform/core/field_codec.h) and defined here, beside the templates it names.
#include "platform/core/field_codec.h"
#include "platform/scene_files/template.h"

namespace platform {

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

}  // namespace platform
