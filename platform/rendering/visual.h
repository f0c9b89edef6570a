#pragma once
// What an object looks like: one primitive mesh with a surface and colours. Drawing backends
// read it; it changes nothing in the scene. The mesh is placed by `center`, `size` and
// `rotation` relative to the object's own transform, so a collider's object can carry the
// visual of its box without a child of its own.
#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/math.h"

namespace platform {

// Unit shapes centred on the origin: a box of 1 x 1 x 1; a cylinder and a capsule 1 across and
// 1 high along y (the capsule's round ends inside that height); a sphere 1 across; a plane of
// 1 x 1 facing up (+y).
enum class VisualMesh { Box, Cylinder, Capsule, Sphere, Plane, Count };

// How the surface is shaded. `color` is the main colour, `color2` the second one of a pattern,
// `patternScale` its repeat in metres.
enum class VisualSurface {
  Plain,    // lit, one colour
  Facade,   // wall with rows of windows lit in color2, under a light concrete top with a pale rim
  Bands,    // horizontal bands of color and color2 (climbable faces)
  Stripes,  // diagonal stripes of color and color2 (slide bars)
  Checker,  // squares of color and color2 (the finish)
  Grid,     // see-through grid: bars of color, holes between them
  Glow,     // unlit, bright: color, with an arrow of color2 on top (jump pads)
  Fog,      // soft, see-through layer: color with its alpha, drifting
  Picture,  // framed poster: a picture of color and color2 inside a color frame
  Count
};

template <>
struct FieldCodec<VisualMesh> {
  static void read(VisualMesh& v, const Json& j, LoadContext& ctx);
  static Json write(VisualMesh v);
};
template <>
struct FieldCodec<VisualSurface> {
  static void read(VisualSurface& v, const Json& j, LoadContext& ctx);
  static Json write(VisualSurface v);
};

class Visual : public Component {
  ROOFTOP_COMPONENT(Visual)
 public:
  VisualMesh mesh = VisualMesh::Box;
  VisualSurface material = VisualSurface::Plain;
  Color color = Color::white();
  Color color2 = {0, 0, 0, 1};
  float patternScale = 1;
  Vec3 center = Vec3::zero();    // in the object's local space
  Vec3 size = Vec3::one();       // the mesh's extent along its local axes
  Vec3 rotation = Vec3::zero();  // degrees, relative to the object
  bool castShadows = true;
  float rimLight = 0;  // 0 to 1: a bright outline light, so the player's own runner stands out

  static const char* meshName(VisualMesh m);
  static const char* surfaceName(VisualSurface s);
};

}  // namespace platform
