#pragma once
// A rule that draws some of what a camera sees see-through. A component on the camera's object
// that also derives from SeeThroughRule is asked, each frame, about every solid shape the camera
// sees (the race camera's rule: what stands between it and the player's runner). Shapes it
// fades go to the list's see-through batches with their opacity; they still cast shadows.
#include <vector>

#include "platform/rendering/draw_list.h"
#include "platform/rendering/view_volume.h"

namespace platform {

class Visual;

class SeeThroughRule {
 public:
  virtual ~SeeThroughRule() = default;
  // Once a frame, before the shapes: the camera's view of this frame.
  virtual void beginView(const DrawView& view) { (void)view; }
  // The opacity to draw a solid shape with, `bounds` its sphere in the world: 1 keeps it solid,
  // 0 leaves it out of the picture (its shadow stays).
  virtual float opacity(const Visual& visual, const Bounds& bounds) const = 0;
  // The points of the world this rule keeps in view this frame (world tags keep clear of them);
  // none by default.
  virtual const std::vector<Vec3>& keptInView() const {
    static const std::vector<Vec3> none;
    return none;
  }
};

}  // namespace platform
