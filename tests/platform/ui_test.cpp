// Interface elements: text bytes, image fill, buttons and their bindings, layout rectangles.
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/describe.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_appear.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

using platform::Button;
using platform::ButtonBinding;
using platform::ContentError;
using platform::Image;
using platform::Rect;
using platform::RectTransform;
using platform::SceneLoader;
using platform::SceneObject;
using platform::Text;
using platform::Vec2;

namespace {

// What a scene control calls: counts and sums what it receives.
class UiCounter : public platform::Component {
  ROOFTOP_COMPONENT(UiCounter)
 public:
  int hits = 0;
  int sum = 0;
  bool flag = false;
  // When set to the clicked button's own list, Hit destroys every binding of that button, its own
  // included, while the click is still running.
  std::vector<ButtonBinding>* clearOnHit = nullptr;
  void Hit() {
    ++hits;
    if (clearOnHit) clearOnHit->clear();
  }
  void Add(int n) { sum += n; }
  void Toggle(bool on) { flag = on; }
};

ROOFTOP_DEFINE_COMPONENT(UiCounter)
void UiCounter::describe(platform::Describe<UiCounter>& d) {
  // These strings are what a binding's method name is matched against, in buildButton as well as
  // in the scene texts below. Renaming one here breaks the bindings that spell it out.
  d.method("Hit", &UiCounter::Hit);
  d.method("Add", &UiCounter::Add);
  d.method("Toggle", &UiCounter::Toggle);
}

class Ui : public EngineFixture {
 public:
  // Scene texts below name the kind "UiCounter", so it has to be registered before a test body
  // loads one.
  void SetUp() override { platform::ComponentRegistry::instance().add<UiCounter>(); }

  // Returns the message of the ContentError that loading throws. The fallback text contains none
  // of the fragments the tests search for, so a load that wrongly succeeds fails their checks; an
  // exception of another type is not caught here.
  std::string loadError(const std::string& text) {
    try {
      SceneLoader::loadSceneText(engine(), text, "scenes/ui.json");
    } catch (const ContentError& e) {
      return e.what();
    }
    return "(no error)";
  }

  // A manager with a counter, and a button under a panel that calls it.
  void buildButton() {
    // Opens a new scene and points the three members at its objects, so calling it again starts
    // over with a counter at zero. Hit is bound before Add, an order the tests rely on: one full
    // click adds 1 to hits and 3 to sum.
    engine().openScene("Test", [&](platform::Engine& e) {
      counter = &e.createObject("Manager").addComponent<UiCounter>();
      panel = &e.createObject("Panel");
      button = &e.createObject("Button", panel).addComponent<Button>();
      button->onClick.push_back({counter, "Hit", std::nullopt});
      button->onClick.push_back({counter, "Add", 3});
    });
  }

  // Not owned: these point at objects created through the engine. They are null until buildButton
  // runs, and destroying an object leaves its pointer dangling.
  UiCounter* counter = nullptr;
  SceneObject* panel = nullptr;
  Button* button = nullptr;
};

TEST_F(Ui, TextKeepsAccentedCapitalsByteForByteThroughFileAndInspection) {
  SceneLoader::loadSceneText(engine(), R"({"objects": [
      {"name": "A", "components": [{"kind": "Text", "fields": {"text": "OISÍN"}}]},
      {"name": "B", "components": [{"kind": "Text", "fields": {"text": "SEÁN"}}]}]})",
                             "scenes/names.json");
  const Text* a = engine().find("A")->getComponent<Text>();
  const Text* b = engine().find("B")->getComponent<Text>();
  // Í is the two UTF-8 bytes C3 8D, and Á is C3 81. A hex escape runs on for as long as hex digits
  // follow, so this spelling works because N is not one; a letter from A to F there would be
  // swallowed by the escape.
  EXPECT_EQ(a->text, "OIS\xC3\x8DN");
  EXPECT_EQ(b->text, "SE\xC3\x81N");
  // Inspection writes the same bytes back, not escapes or a re-encoding.
  EXPECT_EQ(Text::staticType().field("text")->write(*a).dump(), "\"OIS\xC3\x8DN\"");
}

TEST_F(Ui, TextAlignmentIsReadByNameAndAWrongNameIsReported) {
  SceneLoader::loadSceneText(engine(), R"({"objects": [
      {"name": "Coins", "components": [{"kind": "Text", "fields": {"alignment": "right"}}]},
      {"name": "Stage", "components": [{"kind": "Text"}]}]})",
                             "scenes/labels.json");
  EXPECT_EQ(engine().find("Coins")->getComponent<Text>()->alignment,
            platform::TextAlignment::Right);
  // Stage gives no fields at all, so this checks the default alignment, while Coins checks a name
  // that was read.
  EXPECT_EQ(engine().find("Stage")->getComponent<Text>()->alignment,
            platform::TextAlignment::Center);
  std::string error = loadError(R"({"objects": [{"name": "Bad",
      "components": [{"kind": "Text", "fields": {"alignment": "middle"}}]}]})");
  EXPECT_NE(error.find("\"middle\""), std::string::npos) << error;
  EXPECT_NE(error.find("alignment"), std::string::npos) << error;
}

TEST_F(Ui, ImageFillIsClampedToZeroToOneInCodeFromFilesAndFromTheConsole) {
  struct Case {
    float given, kept;
  };
  // NaN compares false with every number, so a clamp built on plain comparisons can let it
  // through. The last case pins it to 0.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Image* image = nullptr;
  engine().openScene(
      "Test", [&](platform::Engine& e) { image = &e.createObject("Bar").addComponent<Image>(); });
  // Covers below, at and above both ends of the range, plus a value inside it that must come
  // through unchanged: -0.5 becomes 0, 0.25 stays 0.25 and 1.5 becomes 1.
  for (Case c :
       {Case{-0.5f, 0}, Case{0, 0}, Case{0.25f, 0.25f}, Case{1, 1}, Case{1.5f, 1}, Case{nan, 0}}) {
    image->setFillAmount(c.given);
    EXPECT_EQ(image->fillAmount, c.kept) << "setFillAmount(" << c.given << ")";
  }

  // The same limits have to hold when the field is filled from scene text (1.7 becomes 1) and when
  // it is set by name (-3 becomes 0), neither of which calls setFillAmount here.
  SceneLoader::loadSceneText(engine(), R"({"objects": [{"name": "Progress",
      "components": [{"kind": "Image", "fields": {"fillAmount": 1.7, "sprite": "bar.png"}}]}]})",
                             "scenes/bar.json");
  SceneObject* progress = engine().find("Progress");
  EXPECT_EQ(progress->getComponent<Image>()->fillAmount, 1.0f);
  EXPECT_EQ(progress->getComponent<Image>()->sprite.name, "bar.png");
  SceneLoader::setField(engine(), *progress, "Image", "fillAmount", -3);
  EXPECT_EQ(progress->getComponent<Image>()->fillAmount, 0.0f);
}

TEST_F(Ui, SpriteIsAPictureNameOrNull) {
  SceneLoader::loadSceneText(engine(), R"({"objects": [{"name": "Icon",
      "components": [{"kind": "Image", "fields": {"sprite": null}}]}]})",
                             "scenes/icon.json");
  const Image* icon = engine().find("Icon")->getComponent<Image>();
  EXPECT_FALSE(icon->sprite);
  // An empty sprite is written back as null, the same form it was loaded from, so inspecting and
  // reloading agree.
  EXPECT_TRUE(Image::staticType().field("sprite")->write(*icon).is_null());
  std::string error = loadError(R"({"objects": [{"name": "Bad",
      "components": [{"kind": "Image", "fields": {"sprite": 3}}]}]})");
  EXPECT_NE(error.find("sprite"), std::string::npos) << error;
  EXPECT_NE(error.find("picture name"), std::string::npos) << error;
}

TEST_F(Ui, ClickCallsEveryBindingInOrderWithItsArgument) {
  buildButton();
  // tryClick reports the outcome and click only whether it worked, but both run the bindings. Two
  // clicks therefore give 2 hits and a sum of 3 + 3 = 6.
  EXPECT_EQ(button->tryClick(), Button::ClickResult::Clicked);
  EXPECT_TRUE(button->click());
  EXPECT_EQ(counter->hits, 2);
  EXPECT_EQ(counter->sum, 6);
}

TEST_F(Ui, ClickOnAButtonThatCannotBePressedDoesNothingAndSaysWhy) {
  struct Case {
    const char* name;
    // A plain function pointer can hold only lambdas without captures, which is why the fixture is
    // handed in as an argument.
    void (*arrange)(Ui&);
    Button::ClickResult expected;
  };
  // The first two cases differ in which object is hidden: a button whose own object is still
  // switched on must also count as inactive when its parent is off.
  const Case cases[] = {
      {"parent hidden", [](Ui& t) { t.panel->setActive(false); }, Button::ClickResult::Inactive},
      {"own object hidden", [](Ui& t) { t.button->object().setActive(false); },
       Button::ClickResult::Inactive},
      {"not interactable", [](Ui& t) { t.button->interactable = false; },
       Button::ClickResult::NotInteractable},
      {"component off", [](Ui& t) { t.button->setEnabled(false); }, Button::ClickResult::Disabled},
  };
  for (const Case& c : cases) {
    // Rebuilt for each case, so that what the previous case switched off does not decide this one
    // and the counter is back at zero.
    buildButton();
    c.arrange(*this);
    EXPECT_EQ(button->tryClick(), c.expected) << c.name;
    EXPECT_FALSE(button->click()) << c.name;
    EXPECT_EQ(counter->hits, 0) << c.name;
    EXPECT_EQ(counter->sum, 0) << c.name;
  }
}

TEST_F(Ui, BindingFromASceneFileCallsTheNamedMethodWithItsArgument) {
  SceneLoader::loadSceneText(engine(), R"({"objects": [
      {"name": "GameManager", "components": [{"kind": "UiCounter"}]},
      {"name": "Canvas", "children": [{"name": "StartButton", "components": [{"kind": "Button",
         "fields": {"onClick": [
           {"target": "GameManager", "kind": "UiCounter", "method": "Add", "arg": 5},
           {"target": "GameManager", "kind": "UiCounter", "method": "Toggle", "arg": true},
           {"target": "GameManager", "kind": "UiCounter", "method": "Hit"}]}}]}]}]})",
                             "scenes/start.json");
  auto* manager = engine().find("GameManager")->getComponent<UiCounter>();
  auto* start = engine().findPath("Canvas/StartButton")->getComponent<Button>();
  ASSERT_TRUE(start->click());
  // Each binding leaves its own trace: 5 from Add, true from Toggle and 1 from Hit, which shows
  // that number, boolean and absent arguments all reach their methods.
  EXPECT_EQ(manager->sum, 5);
  EXPECT_TRUE(manager->flag);
  EXPECT_EQ(manager->hits, 1);

  nlohmann::json written = Button::staticType().field("onClick")->write(*start);
  // Comparing parsed JSON makes key order and spacing irrelevant. Entry 0 is Add, so its argument
  // must come back as the number 5.
  EXPECT_EQ(written[0],
            nlohmann::json::parse(
                R"({"target": "GameManager", "kind": "UiCounter", "method": "Add", "arg": 5})"));
  // Entry 2 is Hit, which was loaded without an argument: the key has to be left out altogether,
  // not written as null.
  EXPECT_FALSE(written[2].contains("arg"));
}

TEST_F(Ui, BrokenBindingsAreReportedWhenTheFileIsLoaded) {
  struct Case {
    const char* binding;
    const char* message;
  };
  const Case cases[] = {
      {R"({"target": "GameManager", "kind": "UiCounter", "method": "Nope"})", "no method \"Nope\""},
      {R"({"target": "GameManager", "kind": "UiCounter", "method": "Hit", "arg": 1})",
       "takes no argument"},
      {R"({"target": "GameManager", "kind": "UiCounter", "method": "Add"})", "needs an \"arg\""},
      {R"({"target": "GameManager", "kind": "UiCounter", "method": "Add", "arg": 1.5})",
       "whole number"},
      {R"({"target": "GameManager", "method": "Hit"})", "\"kind\""},
      {R"("GameManager.Hit")", "button binding"},
      {R"({"target": "Missing", "kind": "UiCounter", "method": "Hit"})", "Missing"},
  };
  // Each binding is spliced into scene text that is otherwise valid, so the error can come only
  // from the binding. The message must give the specific cause and also name the field, onClick,
  // where it was found.
  for (const Case& c : cases) {
    std::string error = loadError(std::string(R"({"objects": [
        {"name": "GameManager", "components": [{"kind": "UiCounter"}]},
        {"name": "B", "components": [{"kind": "Button", "fields": {"onClick": [)") +
                                  c.binding + "]}}]}]}");
    EXPECT_NE(error.find(c.message), std::string::npos) << c.binding << " -> " << error;
    EXPECT_NE(error.find("onClick"), std::string::npos) << error;
  }
}

TEST_F(Ui, ABindingWhoseTargetIsGoneIsSkippedWithALogLine) {
  buildButton();
  engine().destroy(*counter);
  frames(1);
  // Drops the lines logged so far, so that those counted below belong to the click.
  engine().log().takeNew();
  // The button itself could be pressed, so the result is still Clicked although no method ran.
  // Both bindings pointed at the destroyed counter, hence two lines, the first of them for Hit.
  EXPECT_EQ(button->tryClick(), Button::ClickResult::Clicked);
  auto lines = engine().log().takeNew();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("\"Hit\" is gone"), std::string::npos) << lines[0];
}

TEST_F(Ui, AHandlerMayRewriteTheBindingsWhileTheClickRuns) {
  buildButton();
  counter->clearOnHit = &button->onClick;
  // Hit is the first binding and empties the list in the middle of the click. Walking the live
  // vector would then read destroyed elements, so a change to the click code must keep the
  // remaining bindings alive until it is done.
  EXPECT_TRUE(button->click());
  EXPECT_EQ(counter->hits, 1);
  EXPECT_EQ(counter->sum, 3);  // the binding after the one that cleared the list still ran
  EXPECT_TRUE(button->onClick.empty());
}

// --- Layout -------------------------------------------------------------------------------

TEST_F(Ui, ScreenRectFollowsAnchorsPivotAndParents) {
  RectTransform *centred = nullptr, *stretched = nullptr, *corner = nullptr, *inner = nullptr;
  engine().openScene("Test", [&](platform::Engine& e) {
    SceneObject& canvas = e.createObject("Canvas");
    canvas.addComponent<platform::Canvas>();
    canvas.addComponent<RectTransform>();  // a canvas covers the whole canvas, whatever it says
    centred = &e.createObject("Centred", &canvas).addComponent<RectTransform>();
    stretched = &e.createObject("Stretched", &canvas).addComponent<RectTransform>();
    stretched->anchorMin = {0, 0};
    stretched->anchorMax = {1, 1};
    stretched->sizeDelta = {-20, -40};
    corner = &e.createObject("Corner", &stretched->object()).addComponent<RectTransform>();
    // With anchors and pivot all at {1, 1}, the rectangle's own far corner is placed relative to
    // the parent's far corner, and the negative position moves it inwards.
    corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
    corner->anchoredPosition = {-10, -10};
    corner->sizeDelta = {200, 100};
    SceneObject& plain = e.createObject("Plain", &corner->object());  // no RectTransform
    inner = &e.createObject("Inner", &plain).addComponent<RectTransform>();
    inner->anchorMin = {0, 0};
    inner->anchorMax = {0.5f, 1};
    inner->pivot = {0, 0};
    inner->sizeDelta = {0, 0};
    inner->anchoredPosition = {5, 0};
  });
  const Vec2 size{1080, 1920};
  // Centred sets nothing, so it shows the defaults, a 100 by 100 box in the middle: (1080 - 100) /
  // 2 = 490 and (1920 - 100) / 2 = 910.
  EXPECT_EQ(centred->screenRect(size), (Rect{490, 910, 100, 100}));
  // Between stretched anchors sizeDelta is added to the parent's size: 1080 - 20 = 1060 and 1920 -
  // 40 = 1880. The default pivot splits the difference evenly, leaving margins of 10 and 20.
  EXPECT_EQ(stretched->screenRect(size), (Rect{10, 20, 1060, 1880}));
  // The parent's far corner is (10 + 1060, 20 + 1880) = (1070, 1900). Moving by -10 each way gives
  // (1060, 1890), and taking off the size of 200 by 100 gives (860, 1790).
  EXPECT_EQ(corner->screenRect(size), (Rect{860, 1790, 200, 100}));
  // Plain is passed over and Corner serves as the parent. Half of its width of 200 is 100, its
  // full height is 100, and the position shifts x from 860 to 865.
  EXPECT_EQ(inner->screenRect(size), (Rect{865, 1790, 100, 100}));

  // Both extreme corners count as hits, so the edges are inclusive; one unit beyond the left edge
  // or past the far y edge misses.
  EXPECT_TRUE(corner->hitTest(size, {860, 1790}));
  EXPECT_TRUE(corner->hitTest(size, {1060, 1890}));
  EXPECT_FALSE(corner->hitTest(size, {859, 1800}));
  EXPECT_FALSE(corner->hitTest(size, {900, 1891}));
}

TEST_F(Ui, CanvasScalesTheReferenceLayoutToTheScreen) {
  platform::Canvas* canvas = nullptr;
  engine().openScene("Test", [&](platform::Engine& e) {
    canvas = &e.createObject("Canvas").addComponent<platform::Canvas>();
  });
  // 540 / 1080 and 960 / 1920 are both 0.5, so this result does not depend on how width and height
  // are weighted.
  EXPECT_FLOAT_EQ(canvas->scaleFactor({540, 960}), 0.5f);
  EXPECT_EQ(canvas->canvasSize({540, 960}), (Vec2{1080, 1920}));
  // A landscape window, blending width and height evenly: 2^((log2(16/9) + log2(9/16)) / 2) = 1.
  canvas->matchWidthOrHeight = 0.5f;
  // Blending through logarithms rounds, so this compares with a tolerance.
  EXPECT_NEAR(canvas->scaleFactor({1920, 1080}), 1.0f, 1e-5f);
  canvas->matchWidthOrHeight = 1;
  // Matching height alone gives 1080 / 1920 = 0.5625. The zero-sized screen below must give 1,
  // since a factor of 0 could not be divided by and 0 has no logarithm.
  EXPECT_FLOAT_EQ(canvas->scaleFactor({1920, 1080}), 0.5625f);
  EXPECT_EQ(canvas->scaleFactor({0, 0}), 1.0f);
}

TEST_F(Ui, APanelAppearsOverAFifthOfASecondOfRealTimeEachTimeItIsShown) {
  engine().openScene("Test", [&](platform::Engine& e) {
    panel = &e.createObject("Panel");
    // Hidden before the components are added, so that the first setActive(true) below is a real
    // change from hidden to shown, just like the one in the second round.
    panel->setActive(false);
    panel->addComponent<platform::CanvasGroup>();
    panel->addComponent<platform::PanelAppear>();
  });
  engine().time().setTimeScale(0);  // the end panel appears while the race stands still
  // The second round shows that hiding the panel rearms the effect, which must start again from
  // its small first values and not stay at 1.
  for (int shown = 0; shown < 2; ++shown) {
    panel->setActive(true);
    // Read before any frame has run, so activation itself has to set the starting alpha and scale;
    // otherwise the panel would flash at full size first.
    const float first = panel->getComponent<platform::CanvasGroup>()->alpha;
    EXPECT_GT(first, 0) << "a press in the first frame still lands";
    EXPECT_LT(first, 0.5f);
    EXPECT_LT(panel->localScale().x, 1);
    frames(6);
    EXPECT_GT(panel->getComponent<platform::CanvasGroup>()->alpha, first);
    frames(12);
    // Exact comparison: after 6 + 12 = 18 frames the effect must have landed on 1 itself, not
    // merely close to it.
    EXPECT_EQ(panel->getComponent<platform::CanvasGroup>()->alpha, 1);
    EXPECT_EQ(panel->localScale(), (platform::Vec3{1, 1, 1}));
    panel->setActive(false);
  }
  // With a delay it holds where it starts (seen, and taking presses), then appears as before.
  panel->getComponent<platform::PanelAppear>()->delay = 0.5f;
  panel->setActive(true);
  const float first = panel->getComponent<platform::CanvasGroup>()->alpha;
  EXPECT_GT(first, 0);
  // These 27 frames have to end inside the half-second delay, so the alpha must still equal its
  // starting value exactly. The 24 that follow cover the rest of the delay and the whole
  // appearance.
  frames(27);
  EXPECT_EQ(panel->getComponent<platform::CanvasGroup>()->alpha, first);
  frames(6 + 18);
  EXPECT_EQ(panel->getComponent<platform::CanvasGroup>()->alpha, 1);
}

}  // namespace
