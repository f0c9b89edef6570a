#pragma once
// The designers' inspector (F1): the scene tree, the chosen object's components and their
// public fields through the same registration the scene files use, editable while the game
// runs, and every box collider drawn as a wire box. Hidden until F1; the player never sees it.
#include <imgui.h>

#include <string>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/vec2.h"

namespace platform {
class Engine;
}

namespace platform::desktop {

class Inspector {
 public:
  bool visible() const { return visible_; }
  void toggle() { visible_ = !visible_; }
  // Inside an ImGui frame: the windows, and the wire boxes on `overlay`.
  void draw(Engine& engine, const Vec2& screenPixels, ImDrawList& overlay);

 private:
  void tree(SceneObject& object);
  void details(Engine& engine, SceneObject& object);
  void colliders(const Engine& engine, const Vec2& screenPixels, ImDrawList& overlay);

  bool visible_ = false;
  Ref<SceneObject> selected_;
  std::string message_;  // the last edit refused, and why
};

}  // namespace platform::desktop
