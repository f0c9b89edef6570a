/*
 * Enters the engine layer's component types in the shared ComponentRegistry, where the scene
 * loader looks up each "kind" it meets in a file. It has to run before the first scene or template
 * that uses these kinds is built.
 */
#include "platform/runtime/register_platform.h"

#include "platform/animation/animator.h"
#include "platform/core/type_info.h"
#include "platform/effects/audio_source.h"
#include "platform/effects/particle_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/visual.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_appear.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/visibility.h"

namespace platform {

// A component type missing from this list still compiles, but a file that names it is refused with
// "unknown component kind".
void registerPlatformComponents() {
  auto& registry = ComponentRegistry::instance();  // adding a kind twice is harmless
  registry.add<RigidBody>();
  registry.add<BoxCollider>();
  registry.add<Animator>();
  registry.add<Text>();
  registry.add<Visibility>();
  registry.add<Image>();
  registry.add<RawImage>();
  registry.add<PanelAppear>();
  registry.add<Button>();
  registry.add<CanvasGroup>();
  registry.add<Canvas>();
  registry.add<RectTransform>();
  registry.add<ParticleSystem>();
  registry.add<AudioSource>();
  registry.add<Camera>();
  registry.add<Visual>();
}

}  // namespace platform
