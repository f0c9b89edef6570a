/*
 * Names the label's fields and maps its alignment to and from the words used in JSON.
 */
#include "platform/ui/text.h"

#include "platform/core/describe.h"

namespace platform {

ROOFTOP_DEFINE_COMPONENT(Text)

void Text::describe(Describe<Text>& d) {
  d.field("text", &Text::text);
  d.field("color", &Text::color);
  d.field("fontSize", &Text::fontSize);
  d.field("alignment", &Text::alignment);
}

// The match is exact, so "Left" is refused. The message quotes a wrong word but gives only the
// type of any other value.
void FieldCodec<TextAlignment>::read(TextAlignment& v, const Json& j, LoadContext& ctx) {
  if (j == "left")
    v = TextAlignment::Left;
  else if (j == "center")
    v = TextAlignment::Center;
  else if (j == "right")
    v = TextAlignment::Right;
  else
    ctx.fail("expected \"left\", \"center\" or \"right\", found " +
             (j.is_string() ? "\"" + j.get<std::string>() + "\"" : jsonTypeName(j)));
}

Json FieldCodec<TextAlignment>::write(TextAlignment v) {
  switch (v) {
    case TextAlignment::Left:
      return "left";
    case TextAlignment::Right:
      return "right";
    case TextAlignment::Center:
      // Shares the final return with any value outside the enum, so the output is always a word
      // that read accepts.
      break;
  }
  return "center";
}

}  // namespace platform
