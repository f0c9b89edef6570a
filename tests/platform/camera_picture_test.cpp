// Cameras that draw into a picture an interface panel shows: they draw only while a picture
// shows them, at the picture's size, without taking the screen's place; and the screen's own
// cameras draw nothing while a panel hides the whole view.
#include <gtest/gtest.h>

#include "platform/rendering/camera.h"
#include "platform/rendering/camera_renderer.h"
#include "platform/rendering/recording_device.h"
#include "platform/rendering/render_texture_library.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_cover.h"
#include "support/content_error.h"
#include "support/engine_fixture.h"

namespace {

using platform::RawImage;
using platform::RenderTexture;
using platform::RenderTextureLibrary;
using platform::SceneObject;

// The race camera first, a preview camera drawing into "tests/preview" at 300 x 400, and a
// panel (hidden) whose picture shows it.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"kind": "Camera"}]},
  {"name": "Preview Camera", "position": [0, 400, 0], "components": [{"kind": "Camera",
     "fields": {"targetTexture": {"renderTexture": "tests/preview", "width": 300, "height": 400}}}]},
  {"name": "Model", "position": [0, 400, 4], "components": [{"kind": "Visual"}]},
  {"name": "Canvas", "components": [{"kind": "Canvas"}], "children": [
    {"name": "Panel", "active": false, "components": [{"kind": "RectTransform"}], "children": [
      {"name": "Picture", "components": [{"kind": "RectTransform"},
         {"kind": "RawImage", "fields": {"texture": {"renderTexture": "tests/preview"}}}]}]}]}]})";

class CameraPicture : public EngineFixture {
 protected:
  void SetUp() override {
    backend_.recording().keepDrawLists(true);
    platform::SceneLoader::loadSceneText(engine(), kScene, "scenes/preview.json");
    picture = RenderTextureLibrary::find("tests/preview");
    ASSERT_NE(picture, nullptr);
    panel = engine().findPath("Canvas/Panel");
  }
  int listsAt(int width) {
    int n = 0;
    for (const auto& list : backend_.recording().drawLists()) n += list.view.width == width;
    return n;
  }

  RenderTexture* picture = nullptr;
  SceneObject* panel = nullptr;
};

TEST_F(CameraPicture, DrawsOnlyWhileAPanelShowsItsPicture) {
  frames(1);
  EXPECT_EQ(picture->width(), 300);
  EXPECT_EQ(picture->viewers(), 0);
  EXPECT_EQ(backend_.renderer().picturesDrawn(), 0) << "hidden: it costs nothing";
  EXPECT_EQ(listsAt(300), 0);

  panel->setActive(true);
  frames(1);
  EXPECT_EQ(picture->viewers(), 1);
  EXPECT_EQ(backend_.renderer().picturesDrawn(), 1);
  ASSERT_EQ(listsAt(300), 1);
  // The screen keeps its camera: the preview takes no slot and is not presented.
  EXPECT_EQ(backend_.renderer().camerasDrawn(), 1);
  EXPECT_EQ(backend_.recording().presented(), backend_.renderer().finalPicture(0));
  for (const auto& list : backend_.recording().drawLists())
    if (list.view.width == 300) {
      EXPECT_EQ(list.view.height, 400);
      EXPECT_EQ(platform::DrawList::count(list.solid), 1u) << "the model before it";
    }

  // Switched off, faded out with the panel or gone with it: nothing shows it any more.
  auto* image = engine().findPath("Canvas/Panel/Picture")->getComponent<RawImage>();
  image->setEnabled(false);
  frames(1);
  EXPECT_EQ(listsAt(300), 0);
  image->setEnabled(true);
  image->texture = nullptr;
  image->fieldsChanged();
  EXPECT_EQ(picture->viewers(), 0);
  image->texture = picture;
  image->fieldsChanged();
  EXPECT_EQ(picture->viewers(), 1);
  engine().destroy(*panel);
  frames(1);
  EXPECT_EQ(picture->viewers(), 0);
  frames(1);
  EXPECT_EQ(listsAt(300), 0);
}

TEST_F(CameraPicture, APanelThatHidesTheWholeViewStopsTheScreensCameras) {
  const platform::Vec2 screen{1080, 1920};
  auto& cover = engine().createObject("Cover", engine().find("Canvas"));
  auto& place = cover.addComponent<platform::RectTransform>();
  place.anchorMin = {0, 0};
  place.anchorMax = {1, 1};
  place.sizeDelta = {0, 0};
  auto& image = cover.addComponent<platform::Image>();
  image.color = {0.05f, 0.06f, 0.12f, 1};
  EXPECT_TRUE(screenCovered(engine(), screen));

  image.color.a = 0.95f;  // the race shows through
  EXPECT_FALSE(screenCovered(engine(), screen));
  image.color.a = 1;
  image.sprite.name = "sprites/ui/card.png";  // a picture may have see-through pixels
  EXPECT_FALSE(screenCovered(engine(), screen));
  image.sprite.name.clear();
  cover.addComponent<platform::CanvasGroup>().alpha = 0.5f;  // fading in
  EXPECT_FALSE(screenCovered(engine(), screen));
  cover.getComponent<platform::CanvasGroup>()->alpha = 1;
  place.sizeDelta = {-40, 0};  // a margin each side
  EXPECT_FALSE(screenCovered(engine(), screen));
  place.sizeDelta = {0, 0};
  EXPECT_TRUE(screenCovered(engine(), screen));

  // Covered, the screen's camera draws nothing and nothing is presented; the panel's preview
  // still draws.
  panel->setActive(true);
  frames(1);
  platform::CameraRenderer renderer;
  platform::RecordingDevice device;
  device.keepDrawLists(true);
  renderer.render(engine(), device, true);
  EXPECT_EQ(renderer.camerasDrawn(), 0);
  EXPECT_EQ(device.presented(), nullptr);
  ASSERT_EQ(device.drawLists().size(), 1u);
  EXPECT_EQ(device.drawLists()[0].view.width, 300);
}

TEST_F(EngineFixture, APictureInAFileNeedsANameAndBothSidesOfASensibleSize) {
  struct Case {
    const char* field;
    const char* error;
  };
  const Case cases[] = {
      {R"({"renderTexture": ""})", "expected {\"renderTexture\""},
      {R"("previews/shop")", "expected {\"renderTexture\""},
      {R"({"renderTexture": "tests/bad", "width": 0, "height": 10})", "from 1 to 4096"},
      {R"({"renderTexture": "tests/bad", "width": 100000, "height": 10})", "from 1 to 4096"},
      {R"({"renderTexture": "tests/bad", "width": 1.5, "height": 10})", "from 1 to 4096"},
      {R"({"renderTexture": "tests/bad", "width": 10})", "both its width and its height"},
  };
  for (const Case& c : cases) {
    const std::string scene = std::string(R"({"objects": [{"name": "Cam", "components": [)") +
                              R"({"kind": "Camera", "fields": {"targetTexture": )" + c.field +
                              "}}]}]}";
    const std::string error = sceneErrorOf(engine(), scene);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.field << ": " << error;
    EXPECT_NE(error.find("targetTexture"), std::string::npos) << error;
  }
}

}  // namespace
