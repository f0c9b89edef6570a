#include "platform/ui/image.h"

#include <cmath>

#include "platform/core/describe.h"

namespace platform {

void FieldCodec<Sprite>::read(Sprite& v, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v.name.clear();
    return;
  }
  if (!j.is_string()) ctx.fail("expected a picture name or null, found " + jsonTypeName(j));
  v.name = j.get<std::string>();
}

Json FieldCodec<Sprite>::write(const Sprite& v) {
  return v ? Json(v.name) : Json(nullptr);
}

// Written out rather than through ROOFTOP_DEFINE_COMPONENT: a fill read from a file or set from
// the console goes through the same clamp as setFillAmount.
const TypeInfo& Image::staticType() {
  static const TypeInfo info = [] {
    TypeInfo t = TypeInfo::build<Image>("Image");
    for (auto& f : t.fields) {
      if (f.name != "fillAmount") continue;
      f.read = [read = f.read](Component& c, const Json& j, LoadContext& ctx) {
        read(c, j, ctx);
        auto& image = static_cast<Image&>(c);
        image.fillAmount = clampFill(image.fillAmount);
      };
    }
    return t;
  }();
  return info;
}

void Image::describe(Describe<Image>& d) {
  d.field("sprite", &Image::sprite);
  d.field("color", &Image::color);
  d.field("fillAmount", &Image::fillAmount);
}

float Image::clampFill(float fill) {
  if (std::isnan(fill)) return 0;
  return fill < 0 ? 0 : (fill > 1 ? 1 : fill);
}

void Image::setFillAmount(float fill) {
  fillAmount = clampFill(fill);
}

}  // namespace platform
