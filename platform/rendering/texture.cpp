/*
 * Numbers textures as they are made, withdraws them from the shader globals as they are destroyed,
 * and reads and writes texture fields by asset name through TextureLibrary.
 */
#include "platform/rendering/texture.h"

#include "platform/rendering/shader.h"
#include "platform/rendering/texture_library.h"

namespace platform {

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(width), height_(height) {
  static unsigned long next = 0;
  serial_ = ++next;
}

Texture::~Texture() {
  Shader::forget(this);
}

const Texture* Texture::whiteTexture() {
  static const Texture white("white", 4, 4);
  return &white;
}

void FieldCodec<const Texture*>::read(const Texture*& v, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  // A value that is no object takes j.end() here, so the test below refuses it with the same
  // message.
  auto it = j.is_object() ? j.find("texture") : j.end();
  if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
    ctx.fail("expected {\"texture\": \"name\"} or null, found " + jsonTypeName(j));
  v = TextureLibrary::get(it->get<std::string>());
}

Json FieldCodec<const Texture*>::write(const Texture* v) {
  return v ? Json{{"texture", v->name()}} : Json(nullptr);
}

}  // namespace platform
