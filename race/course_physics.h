#pragma once
// The race scene's physics settings: gravity and the layer pairs that do not collide. The
// physics world keeps both across scene loads, so the race scene sets them as it opens.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class CoursePhysics : public platform::Component {
  ROOFTOP_COMPONENT(CoursePhysics)
 public:
  platform::Vec3 gravity{0, -9.81f, 0};  // world units per second squared
  // Layer pairs, each [a, b] with layers 0 to 31, whose objects pass through each other.
  std::vector<std::vector<int>> ignoredLayerPairs;
  bool raysHitTriggers = false;  // rays pass through trigger volumes when false

  // As soon as the scene exists, before any runner takes a physics step.
  void awake() override;
};

}  // namespace game
