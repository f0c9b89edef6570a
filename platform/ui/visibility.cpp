/*
 * Registers two methods by name that switch the owning object's active flag; the component keeps
 * no state of its own.
 */
#include "platform/ui/visibility.h"

#include "platform/core/describe.h"
#include "platform/core/scene_object.h"

namespace platform {

ROOFTOP_DEFINE_COMPONENT(Visibility)

void Visibility::describe(platform::Describe<Visibility>& d) {
  d.method("Hide", &Visibility::Hide);
  d.method("Show", &Visibility::Show);
}

void Visibility::Hide() {
  object().setActive(false);
}
void Visibility::Show() {
  object().setActive(true);
}

}  // namespace platform
