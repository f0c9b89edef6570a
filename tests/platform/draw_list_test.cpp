// What a camera's draw list holds: shapes outside the view left out, round shapes small on
// screen at their coarse level, fog and faded shapes see-through, the quads of playing effects
// near the eye. Leaving out too much is the fault to catch: a shape at the edge of the picture
// missing, or a faded wall no longer casting its shadow.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/effects/particle_system.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/draw_list.h"
#include "platform/rendering/see_through_rule.h"
#include "platform/rendering/view_volume.h"
#include "support/engine_fixture.h"

namespace {

using platform::DrawList;
using platform::Mat4;
using platform::MeshDetail;
using platform::Quat;
using platform::SceneObject;
using platform::Vec3;
using platform::ViewVolume;
using platform::Visual;
using platform::VisualMesh;

// A portrait camera at the origin looking along +z, as the race camera looks down the course.
Mat4 raceCamera() {
  return Mat4::perspective(60, 9.0f / 16.0f, 0.1f, 900) *
         Mat4::view({0, 0, 0}, Vec3::forward(), Vec3::up(), Vec3::right());
}

TEST(ViewVolume, KeepsWhatReachesIntoThePictureAndDropsTheRest) {
  // At 10 m ahead the picture's left and right edges are 3.25 m to the side.
  struct Case {
    const char* what;
    Vec3 center;
    float radius;
    bool seen;
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, 0.5f, true},
      {"behind the camera", {0, 0, -10}, 0.5f, false},
      {"behind, but large enough to reach in front", {0, 0, -1}, 2, true},
      {"centre beyond the left edge, its side inside", {-4.5f, 0, 10}, 2, true},
      {"wholly beyond the left edge", {-5, 0, 10}, 1, false},
      {"wholly beyond the right edge", {5, 0, 10}, 1, false},
      {"wholly above the top", {0, 9, 10}, 1, false},
      {"beyond the far plane", {0, 0, 1000}, 50, false},
      {"around the camera", {0, 0, 0}, 0.5f, true},
  };
  const ViewVolume view(raceCamera());
  for (const Case& c : cases) EXPECT_EQ(view.overlaps(c.center, c.radius), c.seen) << c.what;
}

TEST(ViewVolume, AnOrthographicBoxKeepsOnlyWhatIsInsideIt) {
  // The sun's shadow camera: a box 36 x 36 m across about its axis, 240 m deep.
  const Mat4 sun = Mat4::orthographic(18, 18, 0, 240) *
                   Mat4::view({0, 100, 0}, Vec3::down(), Vec3::forward(), Vec3::right());
  const ViewVolume box(sun);
  EXPECT_TRUE(box.overlaps({17, 0, 17}, 0.5f));
  EXPECT_TRUE(box.overlaps({19, 0, 0}, 1.5f));  // its edge reaches into the box
  EXPECT_FALSE(box.overlaps({20, 0, 0}, 1.5f));
  EXPECT_FALSE(box.overlaps({0, 0, -20}, 1.5f));
  EXPECT_FALSE(box.overlaps({0, -150, 0}, 1.5f));  // below the box's floor
}

TEST(UnitMeshBounds, EnclosesEveryCornerOfAPlacedShapeEvenWhenSheared) {
  // A stretched parent turned about y, with a child turned about z: the child's box is sheared.
  const Mat4 placements[] = {
      Mat4::place({3, 1, -2}, Quat::euler({0, 30, 0}), {2, 4, 4}),
      Mat4::place({0, 5, 0}, Quat::euler({0, 40, 0}), {3, 0.5f, 1}) *
          Mat4::place({0.5f, 0, 0}, Quat::euler({0, 0, 55}), {0.2f, 1.5f, 0.2f}),
  };
  for (const Mat4& model : placements) {
    const platform::Bounds b = platform::unitMeshBounds(model);
    float farthest = 0;
    for (float x : {-0.5f, 0.5f})
      for (float y : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) {
          const float d = distance(model.transformPoint({x, y, z}), b.center);
          EXPECT_LE(d, b.radius * 1.0001f);
          farthest = std::max(farthest, d);
        }
    EXPECT_NEAR(b.radius, farthest, 1e-4f) << "the sphere is looser than the shape";
  }
}

// Fades every solid shape whose centre lies within `reach` of the line from the eye to a point.
class FadeInFront : public platform::Component, public platform::SeeThroughRule {
  ROOFTOP_COMPONENT(FadeInFront)
 public:
  Vec3 target;
  float reach = 1;
  float opacityInFront = 0.3f;
  int views = 0;
  void beginView(const platform::DrawView& view) override {
    ++views;
    eye_ = view.eye;
  }
  float opacity(const Visual&, const platform::Bounds& bounds) const override {
    const Vec3 line = target - eye_;
    const float along =
        std::clamp(dot(bounds.center - eye_, line) / line.lengthSquared(), 0.f, 1.f);
    return distance(eye_ + line * along, bounds.center) < reach ? opacityInFront : 1.0f;
  }

 private:
  Vec3 eye_;
};
ROOFTOP_DEFINE_COMPONENT(FadeInFront)
void FadeInFront::describe(platform::Describe<FadeInFront>&) {}

class CameraDrawList : public EngineFixture {
 protected:
  void SetUp() override { backend_.recording().keepDrawLists(true); }
  // A camera at 1.5 m looking along +z (down the course), and whatever `build` adds.
  void scene(const std::function<void(platform::Engine&)>& build) {
    engine().openScene("Test", [&](platform::Engine& e) {
      camera = &e.createObject("Main Camera");
      camera->setLocalPosition({0, 1.5f, 0});
      camera->addComponent<platform::Camera>();
      build(e);
    });
  }
  Visual& shape(platform::Engine& e, const char* name, VisualMesh mesh, const Vec3& at,
                const Vec3& size = Vec3::one()) {
    SceneObject& o = e.createObject(name);
    o.setLocalPosition(at);
    Visual& v = o.addComponent<Visual>();
    v.mesh = mesh;
    v.size = size;
    return v;
  }
  const DrawList& list() {
    const auto& lists = backend_.recording().drawLists();
    EXPECT_EQ(lists.size(), 1u);
    return lists.front();
  }
  // How many instances of `batches` sit at `at` (their placement's translation).
  static int at(const DrawList::Batches& batches, const Vec3& where, size_t* batch = nullptr,
                float* opacity = nullptr) {
    int n = 0;
    for (size_t b = 0; b < batches.size(); ++b)
      for (const platform::DrawInstance& in : batches[b])
        if (distance(Vec3{in.model[12], in.model[13], in.model[14]}, where) < 1e-3f) {
          ++n;
          if (batch) *batch = b;
          if (opacity) *opacity = in.size[3];
        }
    return n;
  }

  SceneObject* camera = nullptr;
};

TEST_F(CameraDrawList, HoldsWhatTheCameraSeesAtTheDetailItsSizeOnScreenNeeds) {
  const Vec3 ahead{0, 1.5f, 10}, behind{0, 1.5f, -60}, edge{-4.5f, 1.5f, 10}, farBall{0, 1.5f, 300},
      nearBall{0.5f, 1.5f, 3}, fog{0, 3, 20}, hidden{0, 1.5f, 12}, mirrored{1, 1.5f, 8};
  scene([&](platform::Engine& e) {
    shape(e, "Crate", VisualMesh::Box, ahead);
    shape(e, "Behind", VisualMesh::Box, behind).castShadows = false;
    shape(e, "Edge", VisualMesh::Box, edge, {4, 1, 1});  // its centre outside, its end inside
    shape(e, "Far ball", VisualMesh::Sphere, farBall);
    shape(e, "Near ball", VisualMesh::Sphere, nearBall);
    shape(e, "Haze", VisualMesh::Plane, fog, {20, 1, 20}).material = platform::VisualSurface::Fog;
    shape(e, "Off", VisualMesh::Box, hidden).setEnabled(false);
    Visual& m = shape(e, "Mirror", VisualMesh::Box, mirrored);
    m.object().setLocalScale({-1, 1, 1});
  });
  frames(1);
  const DrawList& l = list();
  EXPECT_EQ(l.view.width, platform::HeadlessBackend::kPictureWidth);
  EXPECT_EQ(l.view.eye, (Vec3{0, 1.5f, 0}));

  size_t batch = 0;
  EXPECT_EQ(at(l.solid, ahead, &batch), 1);
  EXPECT_EQ(batch, DrawList::batchOf(VisualMesh::Box, MeshDetail::Full, false));
  EXPECT_EQ(at(l.solid, behind), 0) << "behind the camera";
  EXPECT_EQ(at(l.shadowCasters, behind), 0);
  EXPECT_EQ(at(l.solid, edge), 1) << "reaches into the picture";
  EXPECT_EQ(at(l.solid, farBall, &batch), 1);
  EXPECT_EQ(DrawList::detailOf(batch), MeshDetail::Coarse) << "a few pixels across";
  EXPECT_EQ(at(l.solid, nearBall, &batch), 1);
  EXPECT_EQ(DrawList::detailOf(batch), MeshDetail::Full);
  EXPECT_EQ(at(l.solid, fog), 0);
  EXPECT_EQ(at(l.seeThrough, fog), 1);
  EXPECT_EQ(at(l.shadowCasters, fog), 0) << "fog casts no shadow";
  EXPECT_EQ(at(l.solid, hidden) + at(l.seeThrough, hidden) + at(l.shadowCasters, hidden), 0);
  EXPECT_EQ(at(l.solid, mirrored, &batch), 1);
  EXPECT_TRUE(DrawList::mirroredAt(batch));
  EXPECT_EQ(at(l.shadowCasters, ahead), 1) << "in the sun's box ahead of the eye";
}

TEST_F(CameraDrawList, ASeeThroughRuleFadesWhatStandsInFrontAndKeepsItsShadow) {
  const Vec3 runner{0, 1, 12}, wall{0, 1.2f, 6}, aside{2.5f, 1, 12};
  FadeInFront* rule = nullptr;
  scene([&](platform::Engine& e) {
    rule = &camera->addComponent<FadeInFront>();
    rule->target = runner;
    shape(e, "Runner", VisualMesh::Capsule, runner);
    shape(e, "Wall", VisualMesh::Box, wall, {6, 3, 0.3f});
    shape(e, "Aside", VisualMesh::Box, aside);
  });
  rule->reach = 0.5f;  // the runner's own shape is on the line too: only what lies before it
  rule->target = {0, 1, 10};
  frames(1);
  {
    const DrawList& l = list();
    float opacity = 0;
    EXPECT_EQ(at(l.solid, wall), 0);
    EXPECT_EQ(at(l.seeThrough, wall, nullptr, &opacity), 1);
    EXPECT_FLOAT_EQ(opacity, 0.3f);
    EXPECT_EQ(at(l.shadowCasters, wall), 1);
    EXPECT_EQ(at(l.solid, runner, nullptr, &opacity), 1);
    EXPECT_FLOAT_EQ(opacity, 1.0f);
    EXPECT_EQ(at(l.solid, aside), 1);
    EXPECT_EQ(rule->views, 1);
  }

  rule->opacityInFront = 0;  // gone from the picture, its shadow stays
  frames(1);
  EXPECT_EQ(at(list().solid, wall) + at(list().seeThrough, wall), 0);
  EXPECT_EQ(at(list().shadowCasters, wall), 1);

  rule->setEnabled(false);
  frames(1);
  EXPECT_EQ(at(list().solid, wall), 1);
  EXPECT_EQ(rule->views, 2);
}

TEST_F(CameraDrawList, PlayingEffectsNearTheEyeBecomeQuads) {
  platform::ParticleSystem *dust = nullptr, *sparkle = nullptr, *far = nullptr, *idle = nullptr;
  scene([&](platform::Engine& e) {
    const auto effect = [&](const char* name, const Vec3& where) {
      SceneObject& o = e.createObject(name);
      o.setLocalPosition(where);
      auto& p = o.addComponent<platform::ParticleSystem>();
      p.loop = true;
      return &p;
    };
    dust = effect("Run", {0, 0, 5});
    sparkle = effect("Glint", {1, 1, 5});
    far = effect("Run", {0, 0, 200});
    idle = effect("jump", {0, 0, 4});
  });
  for (auto* p : {dust, sparkle, far}) p->play();
  frames(1);
  EXPECT_FALSE(idle->isPlaying());
  const auto& quads = list().particles;
  const auto near = [&](const Vec3& where, float within) {
    return std::count_if(quads.begin(), quads.end(), [&](const platform::DrawParticle& q) {
      return distance(Vec3{q.center[0], q.center[1], q.center[2]}, where) < within;
    });
  };
  EXPECT_EQ(quads.size(), 14u + 6u) << "the dust's 14 and the glint's 6; none from far away";
  EXPECT_EQ(near({0, 0, 200}, 50), 0);
  EXPECT_EQ(near({1, 1, 5}, 0.6f), 6);
}

TEST_F(EngineFixture, HeadlessRunsGatherNoDrawListUnlessAsked) {
  engine().openScene("Test", [&](platform::Engine& e) {
    e.createObject("Main Camera").addComponent<platform::Camera>();
    e.createObject("Crate").addComponent<Visual>();
  });
  frames(2);
  EXPECT_TRUE(backend_.recording().drawLists().empty());
  EXPECT_EQ(backend_.renderer().camerasDrawn(), 1);
  EXPECT_EQ(backend_.recording().presented(), backend_.renderer().finalPicture(0));
}

}  // namespace
