// Course pieces are seen: every collider a runner meets on the course has a Visual.
#include <string>
#include <string_view>

#include "content/check_rules.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/rendering/visual.h"

namespace content {

namespace {

bool endsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Colliders nobody is meant to see: catches and frames inside solids, the walls that keep
// runners on the course, and the fog triggers (the fog's look is its own layer).
bool unseen(const platform::SceneObject& o) {
  const std::string& name = o.name();
  return endsWith(name, "_Catch") || endsWith(name, "_Frame") ||
         name.find("SideWall") != std::string::npos || name == "VerticalFog";
}

bool seen(const platform::SceneObject& o) {
  if (o.getComponent<platform::Visual>()) return true;
  for (const auto& child : o.children())
    if (!child->getComponent<platform::BoxCollider>() && seen(*child)) return true;
  return false;
}

}  // namespace

void checkVisuals(platform::SceneObject& root, const std::string& file, Report& report) {
  forEachObject(root, [&](platform::SceneObject& o) {
    if (!o.getComponent<platform::BoxCollider>() || unseen(o) || seen(o)) return;
    report.add(file, o.path(),
               "a course piece with a collider and no Visual: the player cannot see it");
  });
}

}  // namespace content
