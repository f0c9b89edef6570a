// Every panel of the race scene as shipped, laid out on every phone shape and a tablet: nothing
// a player presses or reads lies outside the screen or under a button of the same layer.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_walk.h"
#include "reward_scene.h"

namespace {

using platform::SceneObject;

// A screen size in pixels with the name failures print. The phones share a width of 1080 and
// differ in height, for example 1080 * 19.5 / 9 = 2340.
struct Shape {
  const char* name;
  platform::Vec2 pixels;
};
constexpr Shape kShapes[] = {{"9:16 phone", {1080, 1920}},
                             {"9:19.5 phone", {1080, 2340}},
                             {"9:21 phone", {1080, 2520}},
                             {"3:4 tablet", {1536, 2048}}};

// One laid-out element, reduced to what the checks ask of it. The object pointer is borrowed from
// the scene, so a Drawn is used only while the scene stands unchanged.
struct Drawn {
  const SceneObject* object;
  platform::ScreenBox box;
  bool pressable;
  bool text;
  bool backdrop;  // a full-screen picture that takes the pointer: what lies before it is beneath
};

// Climbs from b through its parents, starting at b itself, so an object also counts as above
// itself.
bool isAbove(const SceneObject* a, const SceneObject* b) {
  for (const SceneObject* p = b; p; p = p->parent())
    if (p == a) return true;
  return false;
}

std::string describe(const Drawn& d) {
  std::ostringstream out;
  out << d.object->path() << " [" << d.box.x0 << ", " << d.box.y0 << ", " << d.box.x1 << ", "
      << d.box.y1 << "]";
  return out.str();
}

class Layout : public RewardScene {
 protected:
  // The elements of the topmost layer a player sees on `shape`: from the last full-screen
  // backdrop on, those at some opacity.
  std::vector<Drawn> topLayer(const platform::Vec2& screen) {
    std::vector<Drawn> all;
    walkUi(engine(), screen, [&](const platform::UiElement& e) {
      if (e.depth == 0 || e.opacity <= 0) return;
      const auto* button = e.object->getComponent<platform::Button>();
      const auto* text = e.object->getComponent<platform::Text>();
      const auto* image = e.object->getComponent<platform::Image>();
      // Half a pixel of slack on each side lets a box that rounding leaves just short of the edge
      // still count as covering the screen.
      const bool full = e.box.x0 <= 0.5f && e.box.y0 <= 0.5f && e.box.x1 >= screen.x - 0.5f &&
                        e.box.y1 >= screen.y - 0.5f;
      all.push_back({e.object, e.box, button && button->enabled(),
                     text && text->enabled() && !text->text.empty(),
                     full && image && image->enabled()});
    });
    // The last backdrop in walk order wins. With none found the index stays 0 and the whole list
    // is returned.
    size_t from = 0;
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].backdrop) from = i;
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
  }

  // The panel name only labels failures. What gets measured is whatever the scene shows at the
  // call, so the caller must set up the state first.
  void expectFits(const char* panel) {
    for (const Shape& shape : kShapes) {
      const platform::Vec2 screen = shape.pixels;
      const std::vector<Drawn> layer = topLayer(screen);
      int checked = 0;
      for (size_t i = 0; i < layer.size(); ++i) {
        const Drawn& d = layer[i];
        // Plain pictures are neither checked nor counted, which lets the count below catch a panel
        // that shows nothing to press or read.
        if (!d.pressable && !d.text) continue;
        ++checked;
        EXPECT_TRUE(d.box.x0 >= -0.5f && d.box.y0 >= -0.5f && d.box.x1 <= screen.x + 0.5f &&
                    d.box.y1 <= screen.y + 0.5f)
            << panel << " on a " << shape.name << ": " << describe(d) << " leaves the screen";
        // Looks only at elements later in the walk, taken as lying over this one. Pairs where one
        // holds the other are passed over, since a button's own caption lies within its box.
        for (size_t j = i + 1; j < layer.size(); ++j) {
          const Drawn& over = layer[j];
          if (!over.pressable || isAbove(d.object, over.object) || isAbove(over.object, d.object))
            continue;
          // Right edges' minimum less left edges' maximum, negative when the boxes are apart.
          // Spans 100 to 300 and 299.5 to 500 share 0.5, which passes: an overlap must exceed one
          // pixel both ways.
          const float w = std::min(d.box.x1, over.box.x1) - std::max(d.box.x0, over.box.x0);
          const float h = std::min(d.box.y1, over.box.y1) - std::max(d.box.y0, over.box.y0);
          EXPECT_FALSE(w > 1 && h > 1) << panel << " on a " << shape.name << ": " << describe(d)
                                       << " lies under " << describe(over);
        }
      }
      EXPECT_GT(checked, 0) << panel << ": nothing to press or read";
    }
  }
  void show(const char* path, bool on = true) { find(path).setActive(on); }
};

TEST_F(Layout, EveryPanelFitsEveryShape) {
  prefs().setInt("rate", 1);
  open();
  frames(1);
  expectFits("the start line");

  // The race's buttons are set by hand, without running a race: the start line's two go and the
  // pause button comes.
  show("Canvas/GamePanel/playeButton", false);
  show("Canvas/GamePanel/ShopPanelOnButton", false);
  show("Canvas/GamePanel/PauseButton");
  expectFits("the race");

  show("Canvas/GamePanel/PauseButton", false);
  show("Canvas/PausePanel");
  expectFits("the pause card");
  show("Canvas/PausePanel", false);

  show("Canvas/GamePanel/playeButton");
  show("Canvas/GamePanel/ShopPanelOnButton");
  shop().ShopPanelOn();
  // Elements still at zero opacity are left out of the layer, so the panel gets thirty frames to
  // appear before it is measured.
  frames(30);
  expectFits("the shop's runners");
  shop().trailbutton->getComponent<platform::Button>()->click();
  frames(1);
  expectFits("the shop's trails");
  show("Canvas/ShopPanel", false);

  show("Canvas/GamePanel", false);
  show("Canvas/EndPanel");
  show("Canvas/EndPanel/WinPanel");
  frames(30);
  expectFits("the win panel");
  // Both result panels sit under EndPanel, so the win panel is hidden first to keep the two from
  // being measured together.
  show("Canvas/EndPanel/WinPanel", false);
  show("Canvas/EndPanel/LosePanel");
  expectFits("the lose panel");
  show("Canvas/EndPanel", false);

  openScreen();
  frames(30);
  expectFits("the reward screen");
  show("Canvas/subShopPanel/chooseText", false);
  show("Canvas/subShopPanel/Get3xButton");
  expectFits("the reward screen out of keys");
  // Opened while the reward screen is still active, so the prompt is measured on top of it.
  show("Canvas/RatePanel");
  frames(30);
  expectFits("the rate prompt");
  show("Canvas/RatePanel", false);
  show("Canvas/subShopPanel", false);

  show("Canvas/CompleteGame");
  frames(30);
  expectFits("the all-done screen");
}

}  // namespace
