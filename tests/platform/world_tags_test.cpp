// The rivals' tags: the place over the name in one tag, sized between a smallest and a largest,
// left out near the camera, at the screen's edge, over the interface and under a nearer tag.
#include "platform/ui/world_tags.h"

#include "platform/rendering/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

using platform::SceneObject;
using platform::ScreenBox;
using platform::Vec2;
using platform::Vec3;
using platform::WorldTag;

namespace {

const Vec2 kScreen{1080, 1920};

class WorldTags : public EngineFixture {
 protected:
  WorldTags() {
    engine().openScene("Test", [](platform::Engine& e) {
      SceneObject& cam = e.createObject("Main Camera");
      cam.addComponent<platform::Camera>().fieldOfView = 60;
    });
  }
  // A rival at `at` with its label holder: the place over the name, as the race lays it out.
  SceneObject& rival(const std::string& name, Vec3 at, const std::string& place = "2 ND") {
    SceneObject& root = engine().createObject(name);
    root.setPosition(at);
    SceneObject& holder = engine().createObject("Labels", &root);
    holder.setLocalPosition({0, 2.15f, 0});
    SceneObject& rank = engine().createObject("Rank", &holder);
    rank.setLocalPosition({0, 0.3f, 0});
    rank.addComponent<platform::Text>().text = place;
    engine().createObject("Name", &holder).addComponent<platform::Text>().text = name;
    return root;
  }
  std::vector<WorldTag> tags(const std::vector<ScreenBox>& keepClear = {}) {
    return platform::layOutTags(platform::worldLabels(engine(), kScreen), keepClear, kScreen,
                                platform::estimateTextWidth);
  }
  static std::vector<std::string> names(const std::vector<WorldTag>& tags) {
    std::vector<std::string> out;
    for (const WorldTag& t : tags) out.push_back(t.lines.back().text->text);
    return out;
  }
};

TEST_F(WorldTags, ThePlaceStandsOverTheNameInOneTagAboveTheRunner) {
  rival("AVA", {0, -2, 12});
  rival("LUKE", {3, -2, 14}, "");  // no standings yet: the name alone
  const auto shown = tags();
  ASSERT_EQ(shown.size(), 2u);
  ASSERT_EQ(shown[0].lines.size(), 2u);
  EXPECT_EQ(shown[0].lines[0].text->text, "2 ND");
  EXPECT_EQ(shown[0].lines[1].text->text, "AVA");
  EXPECT_GT(shown[0].lines[0].pixels, shown[0].lines[1].pixels);
  ASSERT_EQ(shown[1].lines.size(), 1u);
  EXPECT_EQ(shown[1].lines[0].text->text, "LUKE");
  // The tag's lower edge is the name's point: above the head, never on it.
  const auto name =
      platform::CameraView(*engine().find("Main Camera"), 60, kScreen).project({0, 0.15f, 12});
  ASSERT_TRUE(name);
  EXPECT_NEAR(shown[0].box.y1, name->at.y, 0.01);
  EXPECT_NEAR(shown[0].box.centre().x, name->at.x, 0.01);
}

TEST_F(WorldTags, SizeFollowsDistanceBetweenAReadableSmallestAndALargest) {
  const platform::TagRules rules;
  struct Case {
    float depth;
    float scale;
  };
  for (const Case c : {Case{6, rules.largestScale}, Case{12, 1}, Case{28, rules.smallestScale}}) {
    SceneObject& r = rival("AVA", {0, -2, c.depth});
    const auto shown = tags();
    ASSERT_EQ(shown.size(), 1u) << c.depth;
    EXPECT_NEAR(shown[0].lines[0].pixels, rules.placePixels * c.scale, 0.01) << c.depth;
    EXPECT_NEAR(shown[0].lines[1].pixels, rules.namePixels * c.scale, 0.01) << c.depth;
    engine().destroy(r);
    frames(1);  // gone at the end of the frame
  }
}

TEST_F(WorldTags, LeftOutNearTheCameraAtTheEdgeOverTheInterfaceAndUnderANearerTag) {
  rival("NEAR", {0, -2, 4});      // nearer than the nearest shown
  rival("EDGE", {7.2f, -2, 14});  // its tag would be cut by the right edge
  rival("FRONT", {0, -1.5f, 10});
  rival("BEHIND", {0.2f, -1.2f, 16});  // lands on FRONT's tag from farther away
  rival("CLEAR", {-3, -2, 14});
  EXPECT_EQ(names(tags()), (std::vector<std::string>{"FRONT", "CLEAR"}));

  // The interface keeps its boxes clear: a tag touching one is left out, whatever its depth.
  const WorldTag clear = tags().back();
  const ScreenBox bar{clear.box.x0 - 50, clear.box.y0 - 20, clear.box.x0 + 1, clear.box.y0 + 1};
  EXPECT_EQ(names(tags({bar})), (std::vector<std::string>{"FRONT"}));
  // A box hanging from the top makes a band across the whole screen down to its lower edge.
  const WorldTag front = tags().front();
  const ScreenBox place{kScreen.x - 100, 40, kScreen.x - 20, front.box.y0 + 1};
  EXPECT_EQ(names(tags({place})), (std::vector<std::string>{"CLEAR", "BEHIND"}))
      << "FRONT reaches into the band; BEHIND, no longer under it, shows";
}

TEST_F(WorldTags, TheLeadersCrownSitsOnItsTag) {
  SceneObject& leader = rival("AVA", {0, -2, 12}, "1 ST");
  SceneObject& holder = engine().createObject("ModelHolder", &leader);
  engine().createObject("LeaderMarker", &holder).setLocalPosition({0, 2.3f, 0});
  rival("LUKE", {-3, -2, 12});
  const auto shown = tags();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0].leader || shown[1].leader);
  const WorldTag& crowned = shown[0].leader ? shown[0] : shown[1];
  const WorldTag& plain = shown[0].leader ? shown[1] : shown[0];
  EXPECT_EQ(crowned.lines[1].text->text, "AVA");
  EXPECT_FALSE(plain.leader);
  EXPECT_GT(crowned.box.height(), plain.box.height()) << "room for the crown";
}

TEST_F(WorldTags, TheInterfaceBoxesAreThoseOfWhatIsSeen) {
  SceneObject& canvas = engine().createObject("Canvas");
  canvas.addComponent<platform::Canvas>();
  auto element = [&](const char* name, SceneObject& parent, Vec2 size) -> SceneObject& {
    SceneObject& o = engine().createObject(name, &parent);
    o.addComponent<platform::RectTransform>().sizeDelta = size;
    return o;
  };
  element("Bar", canvas, {400, 100}).addComponent<platform::Image>();
  element("Clear", canvas, {300, 300}).addComponent<platform::Image>().color.a = 0;
  element("Empty", canvas, {200, 200}).addComponent<platform::Text>();
  SceneObject& faded = element("Faded", canvas, {1080, 1920});
  faded.addComponent<platform::CanvasGroup>().alpha = 0;
  element("Panel", faded, {1080, 1920}).addComponent<platform::Image>();
  const auto boxes = platform::drawnInterfaceBoxes(engine(), kScreen);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(boxes[0].width(), 400, 0.01);

  faded.getComponent<platform::CanvasGroup>()->alpha = 1;  // a panel shown: nothing is clear
  rival("AVA", {0, -2, 12});
  EXPECT_EQ(platform::drawnInterfaceBoxes(engine(), kScreen).size(), 2u);
  EXPECT_TRUE(tags(platform::drawnInterfaceBoxes(engine(), kScreen)).empty());
}

}  // namespace
