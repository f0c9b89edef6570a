// The interface drawn over the race in the window and clicked with the mouse, as a player sees
// and uses it: buttons pressed where they are drawn, labels drawn where they are laid out, the
// stand-in video over everything.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "desktop_fixture.h"
#include "platform/backends/desktop/interface/video_overlay.h"
#include "platform/core/describe.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/visual.h"
#include "platform/services/local_ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_box.h"
#include "platform/ui/text.h"
#include "platform/ui/world_labels.h"

namespace {

using platform::SceneObject;
using platform::ScreenBox;
using platform::desktop::Pixels;

// Counts the clicks a test button makes.
class ClickCounter : public platform::Component {
  ROOFTOP_COMPONENT(ClickCounter)
 public:
  // Separate counts let a test tell which of two buttons took a click, not just that one did.
  int first = 0, second = 0;
  void First() { ++first; }
  void Second() { ++second; }
};

ROOFTOP_DEFINE_COMPONENT(ClickCounter)
void ClickCounter::describe(platform::Describe<ClickCounter>& d) {
  // These names are the strings addButton stores in a button's onClick entry, so the two places
  // must agree.
  d.method("First", &ClickCounter::First);
  d.method("Second", &ClickCounter::Second);
}

// Puts an open race in the window for each test and gives it helpers that find objects by path,
// turn their layout into window pixels, click there and compare what was drawn.
class Interface : public DesktopGame {
 protected:
  void SetUp() override {
    DesktopGame::SetUp();
    // A skip in the base class only leaves its own SetUp, so without this return the race would be
    // opened after the test had been skipped.
    if (IsSkipped()) return;
    openRace();
    drawFrame();  // the interface has met the engine (and put the videos on screen)
  }

  platform::Vec2 screen() {
    return {static_cast<float>(window().screenWidth()),
            static_cast<float>(window().screenHeight())};
  }
  // Throws instead of returning null, so a path that no longer exists ends the test with that path
  // in the message.
  SceneObject& at(const char* path) {
    SceneObject* o = engine().findPath(path);
    if (!o) throw std::runtime_error(std::string("no ") + path);
    return *o;
  }
  // The path must name an object with a RectTransform that has a box on the screen, as neither
  // result is checked before use. The box is a copy: it does not follow later changes of the
  // layout.
  ScreenBox box(const char* path) {
    return *platform::pixelBox(*at(path).getComponent<platform::RectTransform>(), screen());
  }
  // A mouse click (press and release) at a pixel of the window, delivered in the next frame.
  void click(platform::Vec2 p) {
    // Both events are queued before the one frame below runs, so a single call is a whole click
    // and its effects can be checked on return.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      // The fraction is cut off, so a click at 120.8 lands on pixel 120.
      e.button.x = static_cast<Sint32>(p.x);
      e.button.y = static_cast<Sint32>(p.y);
      SDL_PushEvent(&e);
    }
    engine().frame();
  }
  // Share of the region's pixels in the label's own colour (its letters).
  static double shareOf(const Pixels& p, const ScreenBox& b, const platform::Color& colour) {
    long match = 0, all = 0;
    const float want[3] = {colour.r * 255, colour.g * 255, colour.b * 255};
    // The last row and column are left out: a box from 10.7 to 14.2 covers pixels 10 to 13.
    // Nothing is clipped here, so the box has to lie inside the picture.
    for (int y = static_cast<int>(b.y0); y < static_cast<int>(b.y1); ++y)
      for (int x = static_cast<int>(b.x0); x < static_cast<int>(b.x1); ++x) {
        const unsigned char* c = p.at(x, y);
        ++all;
        bool near = true;
        // All three channels must be within 30 of the wanted value; for a wanted 255, that accepts
        // 226 to 255.
        for (int i = 0; i < 3; ++i) near = near && std::abs(c[i] - want[i]) < 30;
        if (near) ++match;
      }
    // A box without pixels counts as a share of 0 instead of dividing by zero.
    return all ? static_cast<double>(match) / static_cast<double>(all) : 0;
  }
  // The label's letters are drawn inside its rectangle: pixels of its colour there, and far
  // fewer once the text is emptied (whatever the 3D view behind it shows).
  void expectLabelDrawn(const char* path) {
    // Measured once, before the text is emptied, so both shares are taken over the same pixels.
    const ScreenBox b = box(path);
    auto* text = at(path).getComponent<platform::Text>();
    const std::string kept = text->text;
    const double with = shareOf(drawFrame(), b, text->color);
    text->text = "";
    const double without = shareOf(drawFrame(), b, text->color);
    // Put back before the check, because tests call this for several labels of one panel in turn.
    text->text = kept;
    // In a rectangle of 200 x 40 pixels the margin of 0.015 asks for more than 120 extra pixels in
    // the label's colour.
    EXPECT_GT(with, without + 0.015) << path << " \"" << kept << "\" is not drawn in its rectangle";
  }
  // The button's own colour at its face's lower middle (below the lighter upper half).
  void expectButtonColour(const char* path) {
    const ScreenBox b = box(path);
    const platform::Color c = at(path).getComponent<platform::Image>()->color;
    const Pixels& p = drawFrame();
    // With a box from 100 to 300 across and 400 to 500 down, the patch starts at 130, 470. Pixel
    // rows count downwards, so 0.7 of the height is in the lower half.
    const int x = static_cast<int>(b.x0 + b.width() * 0.15f);
    const int y = static_cast<int>(b.y0 + b.height() * 0.7f);
    const auto mean = meanColor(p, x, y, x + 4, y + 4);
    EXPECT_NEAR(mean.r, c.r * 255, 30) << path;
    EXPECT_NEAR(mean.g, c.g * 255, 30) << path;
    EXPECT_NEAR(mean.b, c.b * 255, 30) << path;
  }
  SceneObject& addButton(const char* name, SceneObject& parent, platform::Vec2 at,
                         const char* method, ClickCounter& counter) {
    SceneObject& o = engine().createObject(name, &parent);
    auto& rt = o.addComponent<platform::RectTransform>();
    rt.anchoredPosition = at;
    rt.sizeDelta = {400, 200};
    o.addComponent<platform::Image>();
    // The entry holds the counter's address and the method's name, so the counter must still exist
    // when the button is clicked.
    o.addComponent<platform::Button>().onClick.push_back({&counter, method, std::nullopt});
    return o;
  }
};

TEST_F(Interface, AClickAtTheButtonsCentrePressesItAndBesideItDoesNot) {
  SceneObject& play = at("Canvas/GamePanel/playeButton");
  const ScreenBox b = box("Canvas/GamePanel/playeButton");
  // Six pixels left of the face, then six below it: near enough to catch a clickable area larger
  // than the drawn one.
  click({b.x0 - 6, b.centre().y});
  click({b.centre().x, b.y1 + 6});
  EXPECT_TRUE(play.activeSelf()) << "a click beside the play button started the race";

  // The refused click has to be tried before the accepted one, since a successful press hides the
  // button and ends what can be tested on it.
  play.getComponent<platform::Button>()->interactable = false;
  click(b.centre());
  EXPECT_TRUE(play.activeSelf()) << "a non-interactable button took a click";

  play.getComponent<platform::Button>()->interactable = true;
  click(b.centre());
  EXPECT_FALSE(play.activeSelf()) << "the play button hides itself once pressed";
}

TEST_F(Interface, TheTopmostOfTwoOverlappingButtonsTakesTheClick) {
  platform::ComponentRegistry::instance().add<ClickCounter>();
  auto& counter = engine().createObject("Counter").addComponent<ClickCounter>();
  SceneObject& canvas = at("Canvas");
  addButton("Under", canvas, {0, 0}, "First", counter);
  // Shifted by 150 and 80 against a size of 400 x 200, so the two share an area of 250 x 120. It
  // is added after its sibling and is expected to lie on top.
  addButton("Over", canvas, {150, 80}, "Second", counter);
  const ScreenBox under = box("Canvas/Under"), over = box("Canvas/Over");
  // The middle of the shared area: halfway between the lower button's right edge and the upper
  // one's left, and between the lower one's top edge and the upper one's bottom.
  click({(under.x1 + over.x0) / 2, (under.y1 + over.y0) / 2});
  EXPECT_EQ(counter.second, 1);
  EXPECT_EQ(counter.first, 0);
  // The upper button is shifted right and up, which leaves the lower one's bottom left corner
  // uncovered.
  click({under.x0 + 4, under.y1 - 4});  // only the lower one there
  EXPECT_EQ(counter.first, 1);
}

TEST_F(Interface, ACanvasGroupAtOpacityZeroDrawsNothing) {
  SceneObject& panel = at("Canvas/GamePanel");
  const ScreenBox b = box("Canvas/GamePanel/playeButton");
  // Kept as a copy, like the next two, so that drawing further frames cannot change a picture
  // still to be compared.
  const Pixels shown = drawFrame();
  panel.setActive(false);
  const Pixels hidden = drawFrame();
  panel.setActive(true);
  // The group sits on the panel while the comparison looks at the button inside it, so the opacity
  // has to reach the children. The picture with the panel switched off is the measure of nothing
  // drawn.
  panel.addComponent<platform::CanvasGroup>().alpha = 0;
  const Pixels faded = drawFrame();
  const int x0 = static_cast<int>(b.x0), y0 = static_cast<int>(b.y0);
  const int x1 = static_cast<int>(b.x1), y1 = static_cast<int>(b.y1);
  EXPECT_GT(differingShare(shown, hidden, x0, y0, x1, y1), 0.5) << "the play button is not drawn";
  EXPECT_LT(differingShare(faded, hidden, x0, y0, x1, y1), 0.01) << "opacity 0 still draws";
}

TEST_F(Interface, TheLeaderWearsOneMarkerTheCrownWhereTheMarkerIs) {
  std::vector<platform::Visual*> visuals;
  engine().findObjectsOfType(visuals);
  for (const platform::Visual* v : visuals)
    EXPECT_NE(v->object().name(), "LeaderMarker") << "a second marker drawn in the 3D view";

  SceneObject& marker = at("Player/ModelHolder/LeaderMarker");
  // The same view with the marker off and on, so a difference at its place comes from the marker
  // and not from the scene behind it.
  marker.setActive(false);
  const Pixels without = drawFrame();
  marker.setActive(true);
  const Pixels with = drawFrame();
  std::optional<platform::Vec2> crown;
  for (const platform::WorldLabel& label : platform::worldLabels(engine(), screen()))
    if (label.kind == platform::WorldLabel::Kind::LeaderMarker) crown = label.at;
  // Stops the test here, as the position is read from the optional just below.
  ASSERT_TRUE(crown) << "the marker is not in view";
  const int x = static_cast<int>(crown->x), y = static_cast<int>(crown->y);
  // The square is 24 pixels wide and high, so about 173 of its 576 pixels must differ.
  EXPECT_GT(differingShare(with, without, x - 12, y - 12, x + 12, y + 12), 0.3)
      << "no crown where the marker is";
}

TEST_F(Interface, TheGamePanelShowsItsLabelsAndThePlayButton) {
  for (const char* label :
       {"Canvas/GamePanel/StageText", "Canvas/GamePanel/coinstext",
        "Canvas/GamePanel/PlayerPositiontext", "Canvas/GamePanel/playeButton/Label"})
    expectLabelDrawn(label);
  expectButtonColour("Canvas/GamePanel/playeButton");
}

TEST_F(Interface, TheWinPanelShowsThePlaceAndItsButtons) {
  // The panels are switched by hand instead of finishing a race. EndPanel is the parent of
  // WinPanel, so both must be active for the buttons to show.
  at("Canvas/GamePanel").setActive(false);
  at("Canvas/EndPanel").setActive(true);
  at("Canvas/EndPanel/WinPanel").setActive(true);
  engine().runSeconds(1.1);  // the panel has held for the win's burst, then appeared
  for (const char* label : {"Canvas/EndPanel/FinatPositionText", "Canvas/EndPanel/FinalThText",
                            "Canvas/EndPanel/CompletepanelStageText",
                            "Canvas/EndPanel/WinPanel/WinContinueButton/Label"})
    expectLabelDrawn(label);
  expectButtonColour("Canvas/EndPanel/WinPanel/WinContinueButton");
  expectButtonColour("Canvas/EndPanel/WinPanel/WinInstantLootButton");
}

TEST_F(Interface, TheRewardScreenAndTheShopShowTheirTitlesAndButtons) {
  at("Canvas/GamePanel").setActive(false);
  at("Canvas/subShopPanel").setActive(true);
  engine().runSeconds(0.3);  // the panel has appeared
  expectLabelDrawn("Canvas/subShopPanel/Title");
  expectLabelDrawn("Canvas/subShopPanel/BackButton/Label");
  expectButtonColour("Canvas/subShopPanel/BackButton");
  // Closed before the next panel opens, so that the labels and colours read below belong to the
  // shop alone.
  at("Canvas/subShopPanel").setActive(false);
  at("Canvas/ShopPanel").setActive(true);
  engine().runSeconds(0.3);
  expectLabelDrawn("Canvas/ShopPanel/Title");
  expectLabelDrawn("Canvas/ShopPanel/CloseButton/Label");
  expectButtonColour("Canvas/ShopPanel/CloseButton");
}

TEST_F(Interface, TheVideoOverlayTakesTheClickMeantForTheButtonBeneathIt) {
  platform::ComponentRegistry::instance().add<ClickCounter>();
  // Serves only as the component that asks for the video; its counts are not read.
  auto& owner = engine().createObject("Viewer").addComponent<ClickCounter>();
  SceneObject& play = at("Canvas/GamePanel/playeButton");
  const ScreenBox b = box("Canvas/GamePanel/playeButton");
  const Pixels before = drawFrame();
  int answers = 0;
  // Starts as the opposite of the expected answer, so the final check passes only if the callback
  // has written it.
  bool completed = true;
  engine().ads().showRewardedVideo(owner, [&](bool done, const std::string&) {
    ++answers;
    completed = done;
  });
  const Pixels covered = drawFrame();
  EXPECT_GT(differingShare(before, covered, static_cast<int>(b.x0), static_cast<int>(b.y0),
                           static_cast<int>(b.x1), static_cast<int>(b.y1)),
            0.5)
      << "the video does not cover the play button";
  click(b.centre());
  EXPECT_TRUE(play.activeSelf()) << "the click went through the video to the play button";

  // Closing it early reports not completed, in a later frame than the click.
  auto* ads = dynamic_cast<platform::LocalAdService*>(&engine().ads());
  // The cast gives null for any other ad service, and the lines below need this one to see which
  // video is showing.
  ASSERT_NE(ads, nullptr);
  ASSERT_NE(ads->showing(), nullptr);
  // The layout is worked out from the video on screen, so it must be read while that video is
  // still showing.
  click(platform::desktop::videoOverlayLayout(*ads->showing(), screen()).closeButton.centre());
  EXPECT_EQ(ads->showing(), nullptr) << "the close button did not close the video";
  EXPECT_EQ(answers, 0) << "answered inside the click's frame";
  drawFrame();
  drawFrame();
  // Exactly one answer: neither a lost one nor a second from the frames after closing.
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(completed);
  click(b.centre());
  EXPECT_FALSE(play.activeSelf()) << "with the video gone the play button takes clicks again";
}

TEST_F(Interface, AVideoWatchedToTheEndReportsCompleted) {
  platform::ComponentRegistry::instance().add<ClickCounter>();
  auto& owner = engine().createObject("Viewer").addComponent<ClickCounter>();
  int answers = 0;
  // Starts false here, the reverse of the test that closes the video early, so that only a
  // reported completion passes.
  bool completed = false;
  engine().ads().showRewardedVideo(owner, [&](bool done, const std::string&) {
    ++answers;
    completed = done;
  });
  // Without the 3D view the frames are quick; the video plays on while the game stands.
  at("CameraRig/Main Camera").getComponent<platform::Camera>()->setEnabled(false);
  engine().time().setTimeScale(0);
  // This has to outlast the whole video, with time left for the answer to arrive.
  engine().runSeconds(5.2);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(completed);
}

TEST_F(Interface, TheInspectorIsHiddenUntilF1AndHidesAgainOnF1) {
  // Queues key down and key up together, so the next frame drawn sees one complete press.
  auto pressF1 = [&] {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F1;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
  };
  const Pixels plain = drawFrame();
  pressF1();
  const Pixels inspecting = drawFrame();
  pressF1();
  const Pixels again = drawFrame();
  const int w = plain.width, h = plain.height;
  // Its windows cover the upper left; without it the picture is the game's alone.
  EXPECT_GT(differingShare(plain, inspecting, 0, 0, w / 2, h / 3), 0.3);
  // In a window of 600 x 900 the compared area is 300 x 300 pixels: over 27000 of them must change
  // when the inspector opens, and fewer than 1800 may still differ once it has closed.
  EXPECT_LT(differingShare(plain, again, 0, 0, w / 2, h / 3), 0.02);
}

}  // namespace
