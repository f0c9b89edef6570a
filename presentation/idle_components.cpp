/*
 * Defines two component types that add no behaviour and describe no fields or methods.
 */
#include "presentation/idle_components.h"

#include "platform/core/describe.h"

namespace game {

ROOFTOP_DEFINE_COMPONENT(Test)
void Test::describe(platform::Describe<Test>&) {}

ROOFTOP_DEFINE_COMPONENT(PEDestoryTimed)
void PEDestoryTimed::describe(platform::Describe<PEDestoryTimed>&) {}

}  // namespace game
