// Controllers and clips: every file under animation/ reads, and every Animator that names a
// controller finds what its clips animate below it.
#include "content/check_rules.h"
#include "platform/animation/animation_library.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/core/scene_object.h"

namespace content {

void checkAnimationFile(platform::Engine& engine, const std::string& file, Report& report) {
  try {
    if (file.rfind("animation/controllers/", 0) == 0)
      engine.animations().controller(file);
    else
      engine.animations().clip(file);
  } catch (const platform::ContentError& e) {
    report.add(file, "", std::string("does not load: ") + e.what());
  }
}

void checkAnimators(platform::SceneObject& root, const std::string& file, Report& report) {
  forEachObject(root, [&](platform::SceneObject& o) {
    if (o.removalPending()) return;
    for (const auto& c : o.components()) {
      auto* animator = dynamic_cast<platform::Animator*>(c.get());
      if (!animator) continue;
      for (const std::string& problem : animator->bindingProblems())
        report.add(file, o.path(), "Animator " + animator->controller + ": " + problem);
    }
  });
}

}  // namespace content
