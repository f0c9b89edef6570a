/*
 * Turns the scene into the draw list for one camera. The view and the sun's box are worked out
 * first, because the see-through rules, the culling and the particle quads all read them. Each
 * visual is then tested against both volumes and may land in a picture batch, in the shadow batch,
 * in both or in neither. The member vectors are scratch, refilled on each gather.
 */
#include "platform/rendering/draw_list_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/particle_quads.h"
#include "platform/rendering/see_through_rule.h"
#include "platform/rendering/view_volume.h"

namespace platform {

namespace {

// Dusk: a low sun behind the course (ahead of the runners, slightly to the right), so shadows
// fall towards the camera.
const Vec3 kSunDirection = Vec3{0.26f, 0.13f, 1.0f}.normalized();
// Shadows are drawn for a square of the ground centred this far ahead of the eye, reaching
// this far to each side of its centre.
constexpr float kShadowAhead = 22.0f;
// Half a side, so the square is 72 m across.
constexpr float kShadowHalfWidth = 36.0f;
constexpr float kShadowDepth = 240.0f;

void copyColor(float (&out)[4], const Color& c) {
  const float v[4] = {c.r, c.g, c.b, c.a};
  std::memcpy(out, v, sizeof(v));
}

DrawView viewOf(Engine& engine, const Camera& camera, int width, int height) {
  DrawView v;
  // A zero or negative size becomes 1, which keeps the aspect division finite.
  v.width = width > 0 ? width : 1;
  v.height = height > 0 ? height : 1;
  const SceneObject& eyeObject = camera.object();
  v.eye = eyeObject.position();
  const Quat turn = eyeObject.rotation();
  v.forward = turn.rotate(Vec3::forward());
  v.up = turn.rotate(Vec3::up());
  v.right = turn.rotate(Vec3::right());
  v.fieldOfView = camera.fieldOfView;
  v.aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
  v.viewProj = Mat4::perspective(camera.fieldOfView, v.aspect, DrawView::kNear, DrawView::kFar) *
               Mat4::view(v.eye, v.forward, v.up, v.right);
  // Degrees times pi / 360 is half the angle in radians: 60 degrees gives tan(30°), about 0.577.
  // Mat4::perspective uses the same half angle, and the two must agree for the pixel sizes below
  // to be right.
  v.tanHalf = std::tan(camera.fieldOfView * 3.14159265f / 360.0f);
  v.time = static_cast<float>(engine.time().unscaledTime());

  // Shadows of what is near the camera's view: a square of the ground ahead of it.
  const Vec3 focus = v.eye + Vec3{v.forward.x, 0, v.forward.z}.normalized() * kShadowAhead;
  // The double cross product takes world up and leaves the part square to the sun's direction. It
  // needs a sun that is not straight overhead, where the inner product would be zero.
  const Vec3 sunUp = cross(cross(kSunDirection, Vec3::up()), kSunDirection).normalized();
  const Vec3 sunRight = cross(sunUp, kSunDirection).normalized();
  v.sunDirection = kSunDirection;
  // The box is viewed from 120 m sunward of the focus with depths 0 to 240, so the focus lies
  // halfway through it. The viewer looks against the sun's direction, which is why right is
  // negated.
  v.sunViewProj =
      Mat4::orthographic(kShadowHalfWidth, kShadowHalfWidth, 0, kShadowDepth) *
      Mat4::view(focus + kSunDirection * (kShadowDepth / 2), -kSunDirection, sunUp, -sunRight);
  return v;
}

}  // namespace

void DrawListBuilder::gather(Engine& engine, const Camera& camera, int width, int height,
                             DrawList& list) {
  list.clear();
  list.view = viewOf(engine, camera, width, height);
  rules_.clear();
  for (const auto& c : camera.object().components())
    if (auto* rule = dynamic_cast<SeeThroughRule*>(c.get()); rule && c->isActiveAndEnabled()) {
      // Each rule is given the view before gatherVisuals asks it for any opacity.
      rule->beginView(list.view);
      rules_.push_back(rule);
    }
  gatherVisuals(engine, list);
  gatherParticleQuads(engine, list.view.eye, systems_, list.particles);
}

void DrawListBuilder::gatherVisuals(Engine& engine, DrawList& list) {
  const DrawView& view = list.view;
  const ViewVolume seen(view.viewProj), sunBox(view.sunViewProj);
  // How many pixels across a metre at one metre from the eye shows.
  const float pixelsPerMetre = 0.5f * static_cast<float>(view.height) / view.tanHalf;
  engine.findObjectsOfType(visuals_);
  for (Visual* v : visuals_) {
    if (!v->isActiveAndEnabled()) continue;
    const SceneObject& o = v->object();
    // The visual's own centre, rotation and size apply first, inside the object's transform.
    const Mat4 model = Mat4::place(o.position(), o.rotation(), o.lossyScale()) *
                       Mat4::place(v->center, Quat::euler(v->rotation), v->size);
    const bool fog = v->material == VisualSurface::Fog;
    const Bounds bounds = unitMeshBounds(model);
    const bool inView = seen.overlaps(bounds.center, bounds.radius);
    // Tested apart from the view, because a shape off screen can still throw its shadow into the
    // picture. Fog casts none.
    const bool shades = v->castShadows && !fog && sunBox.overlaps(bounds.center, bounds.radius);
    if (!inView && !shades) continue;

    const Vec3 axisX{model.at(0, 0), model.at(1, 0), model.at(2, 0)},
        axisY{model.at(0, 1), model.at(1, 1), model.at(2, 1)},
        axisZ{model.at(0, 2), model.at(1, 2), model.at(2, 2)};
    // A negative determinant means an odd number of flipped axes: scale (-1, 1, 1) is mirrored,
    // (-1, -1, 1) is not.
    const bool mirrored = dot(cross(axisX, axisY), axisZ) < 0;
    // Approximate diameter in pixels. With 1920 pixels of height and 60 degrees, a metre at one
    // metre spans about 1663 pixels, so a sphere of radius 0.1 covers about 33 at 10 m (full mesh)
    // and 28 at 12 m (coarse). The floor on the distance avoids dividing by zero at the eye.
    const float across = 2 * bounds.radius * pixelsPerMetre /
                         std::max(distance(bounds.center, view.eye), DrawView::kNear);
    const MeshDetail detail = hasCoarseMesh(v->mesh) && across < kCoarseBelowPixels
                                  ? MeshDetail::Coarse
                                  : MeshDetail::Full;
    const size_t batch = DrawList::batchOf(v->mesh, detail, mirrored);

    // The strongest fade wins: rules giving 0.6 and 0.3 leave 0.3. Fog and shapes out of view are
    // not put to the rules and stay at 1.
    float opacity = 1;
    if (inView && !fog)
      for (const SeeThroughRule* rule : rules_)
        opacity = std::min(opacity, std::clamp(rule->opacity(*v, bounds), 0.0f, 1.0f));

    DrawInstance in;
    std::memcpy(in.model, model.m.data(), sizeof(in.model));
    copyColor(in.color, v->color);
    copyColor(in.color2, v->color2);
    in.surface[0] = static_cast<float>(v->material);
    in.surface[1] = v->patternScale;
    in.surface[2] = shades ? 1.0f : 0.0f;
    in.surface[3] = v->rimLight;
    in.size[0] = v->size.x;
    in.size[1] = v->size.y;
    in.size[2] = v->size.z;
    in.size[3] = opacity;
    // At opacity 0 the shape leaves the picture but its shadow below stays; at 0.5 it moves to the
    // see-through batches. Fog goes there even at opacity 1.
    if (inView && opacity > 0)
      (fog || opacity < 1 ? list.seeThrough : list.solid)[batch].push_back(in);
    if (shades) list.shadowCasters[batch].push_back(in);
  }
}

}  // namespace platform
