/*
 * Turns a scene file's picture field into a shared RenderTexture and back, with the checks placed
 * before the library is asked for the picture.
 */
#include "platform/rendering/render_texture.h"

#include "platform/rendering/render_texture_library.h"

namespace platform {

namespace {
constexpr int kLargest = 4096;  // pixels along either side
}  // namespace

RenderTexture::RenderTexture(int width, int height, std::string name)
    : Texture(std::move(name), width, height) {}

void FieldCodec<RenderTexture*>::read(RenderTexture*& v, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  // A value that is not an object gets the end iterator, so one test catches a wrong type, a
  // missing name and an empty one. The code below dereferences name and so relies on fail not
  // returning.
  auto name = j.is_object() ? j.find("renderTexture") : j.end();
  if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
    ctx.fail("expected {\"renderTexture\": \"name\", \"width\": W, \"height\": H} or null, found " +
             jsonTypeName(j));
  int size[2] = {0, 0};
  int given = 0;
  for (int i = 0; i < 2; ++i) {
    const char* key = i == 0 ? "width" : "height";
    auto it = j.find(key);
    if (it == j.end()) continue;
    // Compared as long long before the cast to int, so 4294967297 is refused instead of wrapping
    // round to 1.
    if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > kLargest)
      ctx.fail(std::string("the picture's ") + key + " must be a whole number from 1 to " +
               std::to_string(kLargest));
    size[i] = static_cast<int>(it->get<long long>());
    ++given;
  }
  if (given == 1) ctx.fail("a picture's size needs both its width and its height");
  v = RenderTextureLibrary::get(name->get<std::string>());
  // Without a size, a new picture stays at the library's 512 by 512. With one, every holder of
  // that name sees the change.
  if (given == 2) v->resize(size[0], size[1]);
}

Json FieldCodec<RenderTexture*>::write(const RenderTexture* v) {
  if (!v) return nullptr;
  return Json{{"renderTexture", v->name()}, {"width", v->width()}, {"height", v->height()}};
}

}  // namespace platform
