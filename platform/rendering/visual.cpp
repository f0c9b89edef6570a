/*
 * Translates mesh and surface kinds between enum values and the names used in files, and lists the
 * fields of Visual by name. One table per enum serves both directions: reading searches it,
 * writing indexes it.
 */
#include "platform/rendering/visual.h"

#include <string>

#include "platform/core/describe.h"

namespace platform {

namespace {

// Each name stands at the index of its enumerator. The asserts below check only the lengths, so a
// change of order must be made in the enum and here together.
const char* const kMeshNames[] = {"box", "cylinder", "capsule", "sphere", "plane"};
const char* const kSurfaceNames[] = {"plain", "facade", "bands", "stripes", "checker",
                                     "grid",  "glow",   "fog",   "picture"};
static_assert(std::size(kMeshNames) == static_cast<size_t>(VisualMesh::Count));
static_assert(std::size(kSurfaceNames) == static_cast<size_t>(VisualSurface::Count));

// Searches the table and turns the index found into the enumerator: "capsule" is entry 2, which is
// VisualMesh::Capsule. The match is exact, case included.
template <class E, size_t N>
void readName(E& v, const Json& j, LoadContext& ctx, const char* const (&names)[N]) {
  if (j.is_string())
    for (size_t i = 0; i < N; ++i)
      if (j.get_ref<const std::string&>() == names[i]) {
        v = static_cast<E>(i);
        return;
      }
  // Reached when the value is no text or matches no entry; v has not been touched.
  std::string expected;
  for (size_t i = 0; i < N; ++i) expected += (i ? ", \"" : "\"") + std::string(names[i]) + "\"";
  ctx.fail("expected one of " + expected + ", found " +
           (j.is_string() ? "\"" + j.get<std::string>() + "\"" : jsonTypeName(j)));
}

}  // namespace

void FieldCodec<VisualMesh>::read(VisualMesh& v, const Json& j, LoadContext& ctx) {
  readName(v, j, ctx, kMeshNames);
}
Json FieldCodec<VisualMesh>::write(VisualMesh v) {
  return Visual::meshName(v);
}
void FieldCodec<VisualSurface>::read(VisualSurface& v, const Json& j, LoadContext& ctx) {
  readName(v, j, ctx, kSurfaceNames);
}
Json FieldCodec<VisualSurface>::write(VisualSurface v) {
  return Visual::surfaceName(v);
}

// Indexes the table directly, so m must be one of the enumerators before Count.
const char* Visual::meshName(VisualMesh m) {
  return kMeshNames[static_cast<size_t>(m)];
}
const char* Visual::surfaceName(VisualSurface s) {
  return kSurfaceNames[static_cast<size_t>(s)];
}

ROOFTOP_DEFINE_COMPONENT(Visual)

void Visual::describe(Describe<Visual>& d) {
  d.field("mesh", &Visual::mesh);
  d.field("material", &Visual::material);
  d.field("color", &Visual::color);
  d.field("color2", &Visual::color2);
  d.field("patternScale", &Visual::patternScale);
  d.field("center", &Visual::center);
  d.field("size", &Visual::size);
  d.field("rotation", &Visual::rotation);
  d.field("castShadows", &Visual::castShadows);
  d.field("rimLight", &Visual::rimLight);
}

}  // namespace platform
