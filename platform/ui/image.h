#pragma once
// A picture on the user interface, tinted by `color`, partly shown by `fillAmount` (0 to 1).
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/math.h"

namespace platform {

// A picture by asset name; empty for none.
struct Sprite {
  std::string name;
  bool operator==(const Sprite&) const = default;
  explicit operator bool() const { return !name.empty(); }
};

// "pictures/key.png" (the asset name) or null for none.
template <>
struct FieldCodec<Sprite> {
  static void read(Sprite& v, const Json& j, LoadContext& ctx);
  static Json write(const Sprite& v);
};

class Image : public Component {
  ROOFTOP_COMPONENT(Image)
 public:
  Sprite sprite;
  Color color = Color::white();
  float fillAmount = 1;  // kept within 0 to 1 by setFillAmount and by the scene loader

  // Clamped to 0..1; a value that is not a number counts as 0.
  void setFillAmount(float fill);
  static float clampFill(float fill);
};

}  // namespace platform
