// The camera's rule that keeps its target in view: what stands between the eye and the target is
// drawn see-through, what only touches the target (the roof under its feet) or stands beside the
// line is not, and a moving body is faded whole.
#include "presentation/target_in_view.h"

#include "platform/physics/rigid_body.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/draw_list_builder.h"
#include "platform/rendering/view_volume.h"
#include "platform/rendering/visual.h"
#include "platform/ui/world_tags.h"
#include "support/engine_fixture.h"

using platform::SceneObject;
using platform::Vec3;
using platform::Visual;

namespace {

// Each test gets a scene with the eye at the origin and the runner 10 ahead along z. Tests add
// boxes with box() and ask opacityOf() for the rule's answer, and each such question counts as a
// frame of its own.
class TargetInViewTest : public EngineFixture {
 protected:
  TargetInViewTest() {
    engine().openScene("Test", [this](platform::Engine& e) {
      SceneObject& eye = e.createObject("Main Camera");
      eye.addComponent<platform::Camera>().fieldOfView = 60;
      rule = &eye.addComponent<game::TargetInView>();
      runner = &e.createObject("Player");
      runner->setPosition({0, 0, 10});
      // The box is centred 0.9 up and 1.8 tall, so it spans y 0 to 1.8 and the runner's feet rest
      // exactly at y = 0.
      shape(*runner, {0, 0.9f, 0}, {0.5f, 1.8f, 0.5f});
      rule->target = platform::Ref<SceneObject>(runner);
    });
  }
  Visual& shape(SceneObject& o, Vec3 center, Vec3 size) {
    Visual& v = o.addComponent<Visual>();
    v.center = center;
    v.size = size;
    return v;
  }
  Visual& box(const char* name, Vec3 at, Vec3 size, SceneObject* parent = nullptr) {
    SceneObject& o = engine().createObject(name, parent);
    o.setPosition(at);
    // No centre offset, so `at` is the middle of the box, not its foot.
    return shape(o, {}, size);
  }
  // The opacity the rule gives `v` in a frame seen from (0, 1, 0) along z.
  float opacityOf(const Visual& v) {
    platform::DrawView view;
    view.eye = {0, 1, 0};
    // Starts a new frame for the rule. What it remembers of a body moves on with every call, so
    // the number and order of opacityOf() calls matter to a test.
    rule->beginView(view);
    const SceneObject& o = v.object();
    // The visual's own centre, rotation and size apply first, then the object's placement, giving
    // the world bounds of a unit mesh.
    const platform::Mat4 model =
        platform::Mat4::place(o.position(), o.rotation(), o.lossyScale()) *
        platform::Mat4::place(v.center, platform::Quat::euler(v.rotation), v.size);
    return rule->opacity(v, platform::unitMeshBounds(model));
  }
  // Both point at objects the scene owns and are set while it is opened.
  game::TargetInView* rule = nullptr;
  SceneObject* runner = nullptr;
};

TEST_F(TargetInViewTest, WhatStandsBetweenIsSeeThroughAndNothingElse) {
  struct Case {
    const char* what;
    Vec3 at, size;
    float opacity;
  };
  // The roof's top is at -1 + 2 / 2 = 0, just touching the feet. The last crate spans z 9.5 to
  // 10.5 and so overlaps the runner's 9.75 to 10.25.
  const Case cases[] = {
      {"a billboard across the line", {0, 1, 5}, {6, 3, 0.3f}, 0.3f},
      {"a tower beside the line", {4, 5, 5}, {2, 10, 2}, 1},
      {"the roof under the runner's feet", {0, -1, 10}, {10, 2, 30}, 1},
      {"a crate behind the runner", {0, 0.5f, 14}, {1, 1, 1}, 1},
      {"a wall the eye stands in", {0, 1, 0}, {4, 4, 1}, 0.3f},
      {"a crate the runner stands deep in", {0, 0.5f, 10}, {2, 1, 1}, 0.3f},
  };
  for (const Case& c : cases) {
    Visual& v = box(c.what, c.at, c.size);
    EXPECT_FLOAT_EQ(opacityOf(v), c.opacity) << c.what;
    // Switched off so that each case is judged without the boxes before it.
    v.setEnabled(false);
  }
  EXPECT_FLOAT_EQ(opacityOf(*runner->getComponent<Visual>()), 1) << "the runner itself";
  // The box below matches the first case, which gave 0.3, so only the missing target explains the
  // 1.
  rule->target = {};
  EXPECT_FLOAT_EQ(opacityOf(box("without a target", {0, 1, 5}, {6, 3, 0.3f})), 1);
}

TEST_F(TargetInViewTest, ABodyThatStoodBetweenIsFadedWholeFromTheNextFrame) {
  SceneObject& rival = engine().createObject("Rival");
  rival.setPosition({0, 0, 5});
  // The parent carries the body, which makes the torso and foot parts of one moving thing.
  rival.addComponent<platform::RigidBody>();
  Visual& torso = box("Torso", {0, 1, 5}, {0.5f, 0.6f, 0.3f}, &rival);
  Visual& foot = box("Foot", {0.6f, 0, 5}, {0.1f, 0.1f, 0.2f}, &rival);  // beside every line
  // The order of these four frames is the test: the torso is asked about only in the second, so
  // the foot fades in the third and is opaque again in the fourth.
  EXPECT_FLOAT_EQ(opacityOf(foot), 1);
  EXPECT_FLOAT_EQ(opacityOf(torso), 0.3f);
  EXPECT_FLOAT_EQ(opacityOf(foot), 0.3f) << "the body stood between the frame before";
  EXPECT_FLOAT_EQ(opacityOf(foot), 1) << "and no longer did in the last frame";
}

TEST_F(TargetInViewTest, TagsKnowWhereTheKeptTargetIs) {
  platform::DrawView view;
  view.eye = {0, 1, 0};
  rule->beginView(view);
  const auto box = platform::keptInViewBox(engine(), {1080, 1920});
  ASSERT_TRUE(box);
  // The runner stands straight ahead at x = 0, hence the middle of a 1080 wide screen.
  EXPECT_NEAR(box->centre().x, 540, 1);
  EXPECT_GT(box->height(), 50);
}

}  // namespace
