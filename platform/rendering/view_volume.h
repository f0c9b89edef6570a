#pragma once
// What a camera can see, as the six planes of its view-projection's clip volume, so that what
// lies wholly outside is left out before its instances go to the driver. Works for the
// player's perspective camera and for the sun's orthographic shadow camera alike.
#include <array>

#include "platform/rendering/mat4.h"

namespace platform {

class ViewVolume {
 public:
  explicit ViewVolume(const Mat4& viewProj);
  // False only when the whole sphere lies outside one of the planes.
  bool overlaps(const Vec3& center, float radius) const;

 private:
  struct Plane {
    Vec3 normal;  // points inside
    float offset;
  };
  std::array<Plane, 6> planes_;
};

// The sphere around one of the unit meshes (they fit in the cube of side 1 about the origin)
// placed by `model`.
struct Bounds {
  Vec3 center;
  float radius;
};
Bounds unitMeshBounds(const Mat4& model);

}  // namespace platform
