// The screens' previews in the window: the shop's panel shows the chosen runner as its camera
// draws it, and changes with the choice.
#include <gtest/gtest.h>

#include "apps/press_button.h"
#include "desktop_fixture.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_box.h"
#include "rewards/shop_manager.h"

namespace {

class PreviewWindow : public DesktopGame {
 protected:
  platform::ScreenBox box(const char* path) {
    const platform::Vec2 screen{static_cast<float>(window().screenWidth()),
                                static_cast<float>(window().screenHeight())};
    auto* place = engine().findPath(path)->getComponent<platform::RectTransform>();
    return *platform::pixelBox(*place, screen);
  }
  double changed(const platform::desktop::Pixels& a, const platform::desktop::Pixels& b,
                 const platform::ScreenBox& in) {
    return differingShare(a, b, static_cast<int>(in.x0) + 2, static_cast<int>(in.y0) + 2,
                          static_cast<int>(in.x1) - 2, static_cast<int>(in.y1) - 2);
  }
};

TEST_F(PreviewWindow, TheShopShowsTheChosenRunnerItsCameraDraws) {
  openRace();
  ASSERT_EQ(app::pressButton(engine(), "ShopPanelOnButton"), "");
  engine().runSeconds(2.6);  // the turn of "PreviewSkin" done, the runner facing the camera
  const platform::desktop::Pixels drawn = drawFrame();
  const platform::ScreenBox preview = box("Canvas/ShopPanel/Preview");

  // Without its picture the panel shows a plain card in its place.
  auto* picture = engine().findPath("Canvas/ShopPanel/Preview")->getComponent<platform::RawImage>();
  platform::RenderTexture* texture = picture->texture;
  picture->texture = nullptr;
  picture->fieldsChanged();
  const platform::desktop::Pixels empty = drawFrame();
  EXPECT_GT(changed(drawn, empty, preview), 0.5) << "the picture is the camera's";
  picture->texture = texture;
  picture->fieldsChanged();

  // Another runner in other clothes: the middle of the picture, where the runner stands, changes.
  const platform::ScreenBox middle{
      preview.x0 + preview.width() * 0.35f, preview.y0 + preview.height() * 0.2f,
      preview.x0 + preview.width() * 0.65f, preview.y0 + preview.height() * 0.8f};
  const platform::desktop::Pixels first = drawFrame();
  engine().findObjectOfType<game::ShopManager>()->SelectCh(1);
  engine().runSeconds(2.6);
  EXPECT_GT(changed(first, drawFrame(), middle), 0.1);
}

}  // namespace
