// Where interface elements land on the screen and what a pointer presses there.
#include <string>

#include "platform/core/describe.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_box.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

using platform::Button;
using platform::CanvasGroup;
using platform::Image;
using platform::RectTransform;
using platform::SceneObject;
using platform::ScreenBox;
using platform::Vec2;

namespace {

class Clicks : public platform::Component {
  ROOFTOP_COMPONENT(Clicks)
 public:
  std::string last;
  int count = 0;
  void Hit(int which) {
    ++count;
    last = std::to_string(which);
  }
};

ROOFTOP_DEFINE_COMPONENT(Clicks)
void Clicks::describe(platform::Describe<Clicks>& d) {
  // The name is the string that button() puts in its bindings; a click finds Hit() through it.
  d.method("Hit", &Clicks::Hit);
}

const Vec2 kScreen{540, 960};  // half the 1080 x 1920 layout: pixels are half canvas units

class Pointer : public EngineFixture {
 public:
  // One test calls this again for each of its cases. Opening a scene gives new Clicks and Canvas
  // objects, so pointers from the previous case must not be used.
  void SetUp() override {
    platform::ComponentRegistry::instance().add<Clicks>();
    engine().openScene("Test", [&](platform::Engine& e) {
      clicks = &e.createObject("Manager").addComponent<Clicks>();
      canvas = &e.createObject("Canvas");
      auto& c = canvas->addComponent<platform::Canvas>();
      c.matchWidthOrHeight = 0.5f;
    });
  }

  // An element centred at (x, y) canvas units from the canvas centre.
  SceneObject& element(const std::string& name, SceneObject* parent, Vec2 at, Vec2 size) {
    // A null parent places the element directly on the canvas; otherwise the position counts from
    // the parent's centre.
    SceneObject& o = engine().createObject(name, parent ? parent : canvas);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
  }
  Button& button(const std::string& name, int which, Vec2 at, Vec2 size = {400, 200},
                 SceneObject* parent = nullptr) {
    SceneObject& o = element(name, parent, at, size);
    o.addComponent<Image>();
    auto& b = o.addComponent<Button>();
    b.onClick.push_back({clicks, "Hit", which});
    return b;
  }
  Button* at(Vec2 p) { return platform::buttonAt(engine(), kScreen, p); }
  // A whole press and release at one point; what was clicked ("" for nothing).
  std::string tap(Vec2 p) {
    // The count is compared because last keeps its value after a miss and looks the same after two
    // taps on one button.
    const int before = clicks->count;
    press.down(engine(), kScreen, p);
    press.up(engine(), kScreen, p);
    return clicks->count == before ? "" : clicks->last;
  }
  // Dereferences both results unchecked, so the object needs a RectTransform and a canvas above
  // it.
  ScreenBox box(const SceneObject& o) {
    return *platform::pixelBox(*o.getComponent<RectTransform>(), kScreen);
  }

  Clicks* clicks = nullptr;
  SceneObject* canvas = nullptr;
  platform::PointerPress press;
};

TEST_F(Pointer, ElementsLandOnTheScreenFromTheTopLeftAndFollowTheirOwnTransform) {
  SceneObject& play = button("Play", 1, {0, -500}, {520, 180}).object();
  SceneObject& label = element("Label", &play, {0, 0}, {0, 0});
  // With anchors at opposite corners and a sizeDelta of zero, the label takes exactly its parent's
  // box, so it must follow the later move of the button.
  auto& full = *label.getComponent<RectTransform>();
  full.anchorMin = {0, 0};
  full.anchorMax = {1, 1};
  // Canvas centre (540, 960) - 500 up is y = 460 canvas units from the bottom, i.e. 1460 from
  // the top, half of that in pixels.
  EXPECT_EQ(box(play), (ScreenBox{140, 685, 400, 775}));
  EXPECT_EQ(box(label), box(play));
  const auto fractions = platform::screenFractions(*play.getComponent<RectTransform>(), kScreen);
  EXPECT_FLOAT_EQ(fractions->x0, 140.0f / 540);
  EXPECT_FLOAT_EQ(fractions->y1, 775.0f / 960);
  // The same shape at another size gives the same fractions.
  EXPECT_EQ(platform::screenFractions(*play.getComponent<RectTransform>(), {1080, 1920}),
            fractions);

  // A label moved 40 to the right by code (a second digit), children with it; a scale pop
  // grows it about its pivot.
  play.setPosition(play.position() + platform::Vec3{40, 0, 0});
  // 40 canvas units are 20 pixels at this scale, so the x edges go from 140 and 400 to 160 and
  // 420.
  EXPECT_EQ(box(play), (ScreenBox{160, 685, 420, 775}));
  EXPECT_EQ(box(label), box(play));
  play.setLocalScale({2, 2, 1});
  // The centre stays at (290, 730) while the half sizes double from 130 x 45 to 260 x 90: 290 -
  // 260 = 30 and 730 - 90 = 640.
  EXPECT_EQ(box(play), (ScreenBox{30, 640, 550, 820}));

  // Not under a canvas: no place on the screen.
  SceneObject& loose = engine().createObject("Loose");
  EXPECT_FALSE(platform::pixelBox(loose.addComponent<RectTransform>(), kScreen));
}

TEST_F(Pointer, ATapAtAButtonsCentrePressesItAndBesideItDoesNot) {
  SceneObject& play = button("Play", 1, {0, -500}).object();
  const ScreenBox b = box(play);
  EXPECT_EQ(tap(b.centre()), "1");
  EXPECT_EQ(tap({b.x0, b.y0}), "1");  // edges belong to it
  EXPECT_EQ(tap({b.x0 - 1, b.centre().y}), "");
  EXPECT_EQ(tap({b.centre().x, b.y1 + 1}), "");
  // Pressed on it, lifted elsewhere: no click (a finger sliding off).
  press.down(engine(), kScreen, b.centre());
  EXPECT_EQ(press.pressed(), play.getComponent<Button>());
  // up() returns the button clicked, here null because the release point is off the pressed
  // button. The count of 2 comes from the two successful taps above.
  EXPECT_EQ(press.up(engine(), kScreen, {5, 5}), nullptr);
  EXPECT_EQ(clicks->count, 2);
}

TEST_F(Pointer, WhatLiesOnTopTakesThePointer) {
  struct Case {
    const char* name;
    // Captureless lambdas convert to this plain function pointer, which is why they get the
    // fixture as an argument.
    void (*arrange)(Pointer&, Button& under, Button& over);
    const char* pressed;  // at the overlap's centre
  };
  const Case cases[] = {
      {"the later of two overlapping buttons", [](Pointer&, Button&, Button&) {}, "2"},
      {"a hidden top button lets the one beneath through",
       [](Pointer&, Button&, Button& over) { over.object().setActive(false); }, "1"},
      {"a non-interactable top button ignores the tap and blocks",
       [](Pointer&, Button&, Button& over) { over.interactable = false; }, ""},
      {"a non-interactable button beneath is not pressed",
       [](Pointer&, Button& under, Button& over) {
         under.interactable = false;
         over.object().setActive(false);
       },
       ""},
      {"a label on the top button presses it",
       [](Pointer& t, Button&, Button& over) {
         // In pixels the label covers x 245 to 395 and y 430 to 480, so the tapped point (295,
         // 467.5) falls on it and the press has to reach its parent button.
         t.element("Label", &over.object(), {0, 0}, {300, 100})
             .addComponent<platform::Text>()
             .text = "GO";
       },
       "2"},
      {"a panel drawn over both blocks them",
       [](Pointer& t, Button&, Button&) {
         t.element("Panel", nullptr, {0, 0}, {1080, 1920}).addComponent<Image>();
       },
       ""},
      {"a panel faded out by its group blocks nothing",
       [](Pointer& t, Button&, Button&) {
         SceneObject& panel = t.element("Panel", nullptr, {0, 0}, {1080, 1920});
         panel.addComponent<Image>();
         panel.addComponent<CanvasGroup>().alpha = 0;
       },
       "2"},
      {"a top button in a group at opacity 0 cannot be pressed",
       [](Pointer&, Button&, Button& over) { over.object().addComponent<CanvasGroup>().alpha = 0; },
       "1"},
      {"a plain object with no graphic does not block",
       [](Pointer& t, Button&, Button&) {
         t.element("Spacer", nullptr, {0, 0}, {1080, 1920});
       },
       "2"},
  };
  for (const Case& c : cases) {
    SetUp();
    Button& under = button("Under", 1, {0, 0});
    Button& over = button("Over", 2, {100, 50});
    c.arrange(*this, under, over);
    // The middle of the shared area, which relies on the second button lying up and to the right
    // of the first. Their boxes span x 170 to 370 and 220 to 420, y 430 to 530 and 405 to 505, so
    // the point is ((370 + 220) / 2, (430 + 505) / 2) = (295, 467.5).
    const Vec2 overlap{(box(under.object()).x1 + box(over.object()).x0) / 2,
                       (box(under.object()).y0 + box(over.object()).y1) / 2};
    EXPECT_EQ(tap(overlap), c.pressed) << c.name;
  }
}

TEST_F(Pointer, AHiddenCanvasOrPanelTakesNoPointer) {
  SceneObject& panel = element("EndPanel", nullptr, {0, 0}, {1080, 1920});
  Button& retry = button("RetryButton", 7, {0, 0}, {400, 200}, &panel);
  const Vec2 centre = box(retry.object()).centre();
  // Shows first that the button can be reached, so the misses below come from the hiding.
  EXPECT_EQ(at(centre), &retry);
  panel.setActive(false);
  EXPECT_EQ(at(centre), nullptr);
  panel.setActive(true);
  // The panel is active again and the canvas object stays active; only the Canvas component is
  // off, which must be enough by itself.
  canvas->getComponent<platform::Canvas>()->setEnabled(false);
  EXPECT_EQ(tap(centre), "");
}

}  // namespace
