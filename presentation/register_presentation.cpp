/*
 * Enters the folder's component types one by one in the shared ComponentRegistry. Each add names
 * its type explicitly, so a new component needs its header included here and a line of its own.
 */
#include "presentation/register_presentation.h"

#include "platform/core/type_info.h"
#include "presentation/camerarotate.h"
#include "presentation/charactermove.h"
#include "presentation/color_grading.h"
#include "presentation/depth_texture.h"
#include "presentation/idle_components.h"
#include "presentation/test_script.h"

namespace game {

void registerPresentationComponents() {
  auto& registry = platform::ComponentRegistry::instance();
  registry.add<ColorGrading>();
  registry.add<DepthTexture>();
  registry.add<charactermove>();
  registry.add<camerarotate>();
  registry.add<TestScript>();
  registry.add<Test>();
  registry.add<PEDestoryTimed>();
}

}  // namespace game
