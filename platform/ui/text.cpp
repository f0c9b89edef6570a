#include "platform/ui/text.h"

#include "platform/core/describe.h"

namespace platform {

ROOFTOP_DEFINE_COMPONENT(Text)

void Text::describe(Describe<Text>& d) {
  d.field("text", &Text::text);
  d.field("color", &Text::color);
  d.field("fontSize", &Text::fontSize);
}

}  // namespace platform
