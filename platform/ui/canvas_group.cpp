/*
 * Describes the alpha field by name; walkUi does the clamping and the fading.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/describe.h"

namespace platform {

ROOFTOP_DEFINE_COMPONENT(CanvasGroup)

void CanvasGroup::describe(Describe<CanvasGroup>& d) {
  d.field("alpha", &CanvasGroup::alpha);
}

}  // namespace platform
