#pragma once
// A text label; UTF-8 throughout, so accented capitals stay as written.
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/math.h"

namespace platform {

// Where the line sits across its rectangle; it is always centred from top to bottom.
enum class TextAlignment { Left, Center, Right };

// "left", "center" or "right".
template <>
struct FieldCodec<TextAlignment> {
  static void read(TextAlignment& v, const Json& j, LoadContext& ctx);
  static Json write(TextAlignment v);
};

class Text : public Component {
  ROOFTOP_COMPONENT(Text)
 public:
  std::string text;  // bytes as given: never re-encoded, trimmed or case-folded
  Color color = Color::white();
  int fontSize = 32;  // canvas units (pixels at the reference resolution)
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace platform
