#pragma once
// Who will see a pose this frame: the view volumes of the cameras that draw (active and
// enabled; a preview camera only while a panel shows its picture), gathered once a frame for the
// animators that pose only what is seen. With a backend that shows no pictures (headless play,
// simulation) nothing is seen.
#include <vector>

#include "platform/core/math.h"
#include "platform/rendering/view_volume.h"

namespace platform {

class Camera;
class Engine;

class PoseAudience {
 public:
  // A sphere a camera that draws this frame may see.
  bool sees(Engine& engine, const Vec3& center, float radius);

 private:
  void gather(Engine& engine);
  long frame_ = -1;
  std::vector<Camera*> cameras_;
  std::vector<ViewVolume> views_;
};

}  // namespace platform
