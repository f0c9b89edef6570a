#pragma once
// A text label; UTF-8 throughout, so accented capitals stay as written.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Text : public Component {
  ROOFTOP_COMPONENT(Text)
 public:
  std::string text;  // bytes as given: never re-encoded, trimmed or case-folded
  Color color = Color::white();
  int fontSize = 32;
};

}  // namespace platform
