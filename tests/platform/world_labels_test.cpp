// Labels in the world: placed from the race camera, hidden behind it or far away.
#include "platform/ui/world_labels.h"
#include "platform/rendering/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;
using platform::WorldLabel;

namespace {

const Vec2 kScreen{1080, 1920};

class WorldLabels : public EngineFixture {
 public:
  SceneObject& label(const char* name, Vec3 at, SceneObject* parent = nullptr) {
    SceneObject& o = engine().createObject(name, parent);
    o.setPosition(at);
    o.addComponent<platform::Text>().text = name;
    return o;
  }
  std::vector<std::string> shown() {
    std::vector<std::string> names;
    for (const WorldLabel& l : platform::worldLabels(engine(), kScreen))
      names.push_back(l.kind == WorldLabel::Kind::Text ? l.text->text : "marker");
    return names;
  }
};

TEST_F(WorldLabels, RivalLabelsSitWhereTheCameraSeesThemAndHideBehindItOrFarAway) {
  engine().openScene("Test", [&](platform::Engine& e) {
    SceneObject& cam = e.createObject("Main Camera");
    cam.setPosition({0, 2, 0});
    cam.addComponent<platform::Camera>().fieldOfView = 90;
    label("AHEAD", {0, 2, 10});
    label("RIGHT", {5, 2, 10});
    label("BEHIND", {0, 2, -3});
    label("FAR", {0, 2, 80});
    label("HIDDEN", {0, 2, 10}).setActive(false);
    SceneObject& canvas = e.createObject("Canvas");
    canvas.addComponent<platform::Canvas>();
    label("ON CANVAS", {0, 2, 10}, &canvas);
    SceneObject& rival = e.createObject("Rival");
    rival.setPosition({0, 0, 20});
    e.createObject("LeaderMarker", &rival).setLocalPosition({0, 2.3f, 0});
    e.createObject("LeaderMarker", &rival).setActive(false);
  });
  EXPECT_EQ(shown(), (std::vector<std::string>{"AHEAD", "RIGHT", "marker"}));

  auto labels = platform::worldLabels(engine(), kScreen);
  // Straight ahead at eye height: the middle of the screen, 10 m away.
  EXPECT_NEAR(labels[0].at.x, 540, 0.01);
  EXPECT_NEAR(labels[0].at.y, 960, 0.01);
  EXPECT_NEAR(labels[0].depth, 10, 1e-4);
  // 5 m to the right at 10 m with a 90 degree view on a 9:16 screen: x = (1 + 0.5 / (9/16)) * 540.
  EXPECT_NEAR(labels[1].at.x, 540 + 0.5f / 0.5625f * 540, 0.05);
  // The marker 0.3 m above eye height at 20 m is a little above the middle.
  EXPECT_LT(labels[2].at.y, 960);
  EXPECT_EQ(labels[0].fade, 1);

  // Turning the camera round puts the label behind it.
  engine().find("Main Camera")->setRotation(platform::Quat::euler({0, 180, 0}));
  EXPECT_EQ(shown(), (std::vector<std::string>{"BEHIND"}));
  // No camera, no world labels.
  engine().find("Main Camera")->getComponent<platform::Camera>()->setEnabled(false);
  EXPECT_TRUE(shown().empty());
}

}  // namespace
