#pragma once
// Gathers what a camera draws into a DrawList: every active Visual that reaches into the view
// (or casts a shadow into the sun's box), round shapes small on screen at their coarse level of
// detail, the camera's see-through rules applied, and the quads of the playing particle
// effects near it. Reads the scene only.
#include <vector>

#include "platform/rendering/draw_list.h"

namespace platform {

class Camera;
class Engine;
class ParticleSystem;
class SeeThroughRule;

class DrawListBuilder {
 public:
  // Round shapes whose bounding sphere is smaller than this many pixels across take the coarse
  // mesh: the rivals some way ahead, the bracelets, the hands. The limbs and the head of the
  // player's own runner, behind whom the camera follows, keep the full one.
  static constexpr float kCoarseBelowPixels = 30.0f;

  // What `camera` sees of the open scene in a picture of width x height pixels, into `list`
  // (emptied first).
  void gather(Engine& engine, const Camera& camera, int width, int height, DrawList& list);

 private:
  void gatherVisuals(Engine& engine, DrawList& list);

  std::vector<Visual*> visuals_;  // scratch, kept to avoid per-frame allocation
  std::vector<ParticleSystem*> systems_;
  std::vector<SeeThroughRule*> rules_;
};

}  // namespace platform
