/*
 * Defines two component kinds whose describe functions are empty, so neither offers a field to
 * scene files.
 */
#include "presentation/idle_components.h"

#include "platform/core/describe.h"

namespace game {

ROOFTOP_DEFINE_COMPONENT(Test)
void Test::describe(platform::Describe<Test>&) {}

ROOFTOP_DEFINE_COMPONENT_NAMED(TimedEffectRemoval, "PEDestoryTimed")
void TimedEffectRemoval::describe(platform::Describe<TimedEffectRemoval>&) {}

}  // namespace game
