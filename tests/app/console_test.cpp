/*
 * Sends text commands to the automation console on a small scene built in code, then checks both
 * the JSON answer and what really changed in the engine. `ConsoleTest` owns that scene and a
 * `Counter` component whose fields and methods the commands reach by name. Most tests pass single
 * lines through `ok` or `fails`, which check the outcome and hand back the answer or its error
 * text. The last tests feed whole scripts through streams, where the exit status and the error
 * line matter too. Frames, saved keys and log lines build up within a test, so the order of its
 * commands matters.
 */
#include "apps/console.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/describe.h"
#include "platform/physics/box_collider.h"
#include "platform/services/local_ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"

namespace {

using platform::Engine;
using platform::SceneObject;
using Json = app::Answer;

// A component with one field and one method of each kind the console reaches by name.
class Counter : public platform::Component {
  // The macro pairs with `ROOFTOP_DEFINE_COMPONENT` and the `describe` function below, which
  // together make the class reachable by name.
  ROOFTOP_COMPONENT(Counter)
 public:
  int Count = 0;
  float Speed = 1.9f;
  std::string Label = "start";
  platform::Vec3 Offset;
  platform::Ref<SceneObject> Panel;
  bool On = false;

  // The four methods below take nothing, an int, a float and a bool, one for each kind of argument
  // that `call` has to convert.
  void Bump() { ++Count; }
  void Add(int n) { Count += n; }
  void Scale(float f) { Speed *= f; }
  void Switch(bool on) { On = on; }
  // Shows the panel half a second of game time later.
  void ShowPanelLater() { invoke(&Counter::ShowPanel, 0.5f); }
  void ShowPanel() {
    // The reference may be empty, and then showing the panel does nothing.
    if (Panel) Panel->setActive(true);
  }
  void Quit() { engine().quit(); }
};

ROOFTOP_DEFINE_COMPONENT(Counter)

void Counter::describe(platform::Describe<Counter>& d) {
  // The strings are the names that `set`, `inspect` and `call` look up, so renaming one breaks the
  // command lines in the tests even though the code still compiles. `On` is not described, so the
  // tests read it straight from the member.
  d.field("Count", &Counter::Count);
  d.field("Speed", &Counter::Speed);
  d.field("Label", &Counter::Label);
  d.field("Offset", &Counter::Offset);
  d.field("Panel", &Counter::Panel);
  d.method("Bump", &Counter::Bump);
  d.method("Add", &Counter::Add);
  d.method("Scale", &Counter::Scale);
  d.method("Switch", &Counter::Switch);
  d.method("ShowPanelLater", &Counter::ShowPanelLater);
  d.method("ShowPanel", &Counter::ShowPanel);
  d.method("Quit", &Counter::Quit);
}

// Scene "Test":
//   GameManager [Counter]
//   Canvas
//     WinPanel (hidden)
//       Key1, Key2
//     "Play Button" [Button -> Counter.Bump, Image fill 0.25]
//     LockedButton [Button, not interactable]
//     Stage [Text "STAGE 01"]
//   Far (at 10, 0, 0)
//     Near (local 1, 2, 3)
class ConsoleTest : public EngineFixture {
 protected:
  ConsoleTest() {
    // Roots are created in the order GameManager, Canvas, Far, and the tests that address objects
    // by number depend on it: root 1 is Canvas. Another root placed before it would shift those
    // numbers.
    engine().openScene("Test", [this](Engine& e) {
      SceneObject& manager = e.createObject("GameManager");
      counter = &manager.addComponent<Counter>();
      SceneObject& canvas = e.createObject("Canvas");
      SceneObject& win = e.createObject("WinPanel", &canvas);
      e.createObject("Key1", &win);
      e.createObject("Key2", &win);
      // Only the panel itself is switched off. Its keys keep their own flag but count as inactive
      // because their parent is hidden.
      win.setActive(false);
      counter->Panel = &win;
      SceneObject& play = e.createObject("Play Button", &canvas);
      auto& image = play.addComponent<platform::Image>();
      image.fillAmount = 0.25f;
      auto& button = play.addComponent<platform::Button>();
      button.targetGraphic = &image;
      // `std::nullopt` is the missing argument, which fits `Bump` because it takes none.
      button.onClick.push_back({counter, "Bump", std::nullopt});
      SceneObject& locked = e.createObject("LockedButton", &canvas);
      locked.addComponent<platform::Button>().interactable = false;
      e.createObject("Stage", &canvas).addComponent<platform::Text>().text = "STAGE 01";
      SceneObject& far = e.createObject("Far");
      far.setLocalPosition({10, 0, 0});
      e.createObject("Near", &far).setLocalPosition({1, 2, 3});
    });
  }

  Json run(const std::string& line) { return console.execute(line); }
  // The answer must be ok; returns it.
  Json ok(const std::string& line) {
    // A missing `ok` counts as failure here and as success in `fails`, so an answer without the
    // flag breaks the test either way. These are EXPECT checks, so the test carries on after a bad
    // answer.
    Json answer = run(line);
    EXPECT_TRUE(answer.value("ok", false)) << line << " -> " << answer.dump();
    return answer;
  }
  // The answer must be a failure; returns its message.
  std::string fails(const std::string& line) {
    Json answer = run(line);
    EXPECT_FALSE(answer.value("ok", true)) << line << " -> " << answer.dump();
    // A failure carries exactly two entries, `ok` and `error`, with no half-finished result beside
    // them.
    EXPECT_EQ(answer.size(), 2u) << answer.dump();
    return answer.value("error", std::string("(no error)"));
  }

  Counter* counter = nullptr;
  platform::LocalAdService ads;
  // Members are built in the order they are declared, so `ads` must stay above the console, which
  // receives its address. The console also exists before the constructor body opens the scene, so
  // it has to look up the current scene when a command runs.
  app::Console console{engine(), &ads};
};

TEST_F(ConsoleTest, SceneAnswersNameAndIndexInThatOrder) {
  // Comparing the dumped text also fixes the order of the keys, which a comparison of JSON values
  // might not. A scene opened from code, as here, answers index -1.
  EXPECT_EQ(run("scene").dump(), R"({"ok":true,"scene":"Test","index":-1})");
  EXPECT_NE(fails("scene now").find("usage: scene"), std::string::npos);
}

TEST_F(ConsoleTest, PrefsSetGetAbsentAndClear) {
  EXPECT_EQ(run("prefs get LevelNo").dump(), R"({"ok":true,"key":"LevelNo","absent":true})");
  EXPECT_EQ(run("prefs set LevelNo int 8").dump(),
            R"({"ok":true,"key":"LevelNo","type":"int","value":8})");
  EXPECT_EQ(prefs().getInt("LevelNo"), 8);
  EXPECT_EQ(run("prefs get LevelNo").dump(),
            R"({"ok":true,"key":"LevelNo","type":"int","value":8})");
  // 3.1 has no exact float form and would read 3.0999999 and so on if widened to double. The
  // answer must show the short text that was typed.
  EXPECT_EQ(run("prefs set BestR float 3.1").dump(),
            R"({"ok":true,"key":"BestR","type":"float","value":3.1})");
  EXPECT_FLOAT_EQ(prefs().getFloat("BestR"), 3.1f);
  ok("prefs set \"two words\" int -2");
  EXPECT_EQ(prefs().getInt("two words"), -2);
  ok("prefs clear");
  EXPECT_TRUE(prefs().keys().empty());
  EXPECT_TRUE(run("prefs get BestR").value("absent", false));
}

TEST_F(ConsoleTest, PrefsRejectValuesThatDoNotFitTheType) {
  prefs().setInt("LevelNo", 5);
  // The refusals cover a fraction and 99999999999 for an int whose largest value is 2147483647,
  // 1e39 for a float that ends near 3.4e38, text and nan as numbers, an unknown type, and missing
  // or unknown words.
  for (const char* line :
       {"prefs set LevelNo int 1.5", "prefs set LevelNo int 99999999999",
        "prefs set LevelNo int many", "prefs set LevelNo float 1e39", "prefs set LevelNo float nan",
        "prefs set LevelNo double 1", "prefs set LevelNo int", "prefs get", "prefs wipe"}) {
    fails(line);
  }
  EXPECT_EQ(prefs().getInt("LevelNo"), 5) << "a refused value must leave the old one";
}

TEST_F(ConsoleTest, RunAdvancesRoundedFramesAndGameTime) {
  // A frame is 1/60 s, so 1.9 s gives 1.9 x 60 = 114 frames. For 0.01 s the product is 0.6, which
  // rounds up to one frame.
  Json answer = ok("run 1.9");
  EXPECT_EQ(answer["frames"], 114);
  EXPECT_EQ(engine().time().frameCount(), 114);
  EXPECT_NEAR(answer["time"].get<double>(), 1.9, 1e-4);
  EXPECT_EQ(ok("run 0")["frames"], 0);
  EXPECT_EQ(ok("run 0.01")["frames"], 1);
  engine().time().setTimeScale(0.5f);
  ok("run 1");
  // The three runs add up: 1.9 s, then one frame of 1/60 s, then 60 frames at half speed for 0.5
  // s, about 2.417 s in all. The time scale slows game time but not the number of frames.
  EXPECT_NEAR(engine().time().time(), 1.9 + 1.0 / 60 + 0.5, 1e-4)
      << "game time advances by SECONDS x the time scale";
  for (const char* line : {"run", "run -1", "run soon", "run 1 2", "run 1e9", "run inf"})
    fails(line);
}

TEST_F(ConsoleTest, RunUntilWaitsForTheObjectAndFailsOnTimeout) {
  // The delayed call is due after 0.5 s, which is 30 frames at 60 per second. The wait itself runs
  // those frames, so no separate `run` is needed.
  ok("call GameManager Counter ShowPanelLater");
  Json answer = ok("run-until WinPanel active");
  EXPECT_EQ(answer["frames"], 30) << "the panel shows 0.5 s of game time later";
  EXPECT_TRUE(engine().findPath("Canvas/WinPanel")->activeInHierarchy());
  EXPECT_EQ(ok("run-until WinPanel active")["frames"], 0) << "already met: no frame runs";

  std::string error = fails("run-until WinPanel inactive 0.5");
  EXPECT_NE(error.find("\"WinPanel\" was not inactive within 0.5 s (30 frames)"), std::string::npos)
      << error;
  // A wait that times out has still played its frames: 30 until the panel showed, none for the
  // condition already met, and 30 more for the timeout.
  EXPECT_EQ(engine().time().frameCount(), 60);
  EXPECT_EQ(ok("run-until Nothing inactive")["frames"], 0) << "no object answers: inactive";
  fails("run-until WinPanel visible");
  fails("run-until WinPanel active -3");
}

TEST_F(ConsoleTest, PressClicksOnlyAnActiveInteractableButton) {
  // The name contains a space, so it needs quotes to count as one word. The click reaches `Bump`
  // through the button's `onClick` list, which is why the counter shows whether a press really
  // happened.
  ok("press \"Play Button\"");
  EXPECT_EQ(counter->Count, 1);
  EXPECT_NE(fails("press LockedButton").find("not interactable"), std::string::npos);
  // Hidden only after the successful press. The count must still be 1 afterwards, so the refused
  // presses did not call the handler.
  engine().findPath("Canvas/Play Button")->setActive(false);
  EXPECT_NE(fails("press \"Play Button\"").find("not active"), std::string::npos);
  EXPECT_EQ(counter->Count, 1);
  EXPECT_NE(fails("press Stage").find("not a button"), std::string::npos);
  EXPECT_NE(fails("press Nobody").find("no object \"Nobody\""), std::string::npos);
}

TEST_F(ConsoleTest, CallPassesTheArgumentTheMethodTakes) {
  ok("call GameManager Counter Bump");
  ok("call GameManager Counter Add 5");
  ok("call GameManager Counter Scale 2");
  ok("call GameManager Counter Switch true");
  // One from `Bump` and five from `Add` make 6, and 1.9 x 2 gives the speed of 3.8.
  EXPECT_EQ(counter->Count, 6);
  EXPECT_FLOAT_EQ(counter->Speed, 3.8f);
  EXPECT_TRUE(counter->On);

  struct Bad {
    const char* line;
    const char* says;
  };
  // Arguments are matched strictly to the method: 1 is not accepted as a bool, nor 1.5 as an int.
  // The count is checked again after the loop, since a refused call must not have run the method.
  for (const Bad& bad : {Bad{"call GameManager Counter Bump 1", "takes no argument"},
                         Bad{"call GameManager Counter Add", "needs an argument"},
                         Bad{"call GameManager Counter Add 1.5", "whole number"},
                         Bad{"call GameManager Counter Switch 1", "true or false"},
                         Bad{"call GameManager Counter Scale fast", "a number"},
                         Bad{"call GameManager Counter Explode", "no method \"Explode\""},
                         Bad{"call GameManager Enemy Bump", "has no Enemy component"},
                         Bad{"call GameManager Counter", "usage"}}) {
    std::string error = fails(bad.line);
    EXPECT_NE(error.find(bad.says), std::string::npos) << bad.line << " -> " << error;
  }
  EXPECT_EQ(counter->Count, 6);
}

TEST_F(ConsoleTest, SetReadsTheValueAsTheSceneFileWould) {
  EXPECT_EQ(ok("set GameManager Counter Count 12")["value"], 12);
  EXPECT_EQ(counter->Count, 12);
  EXPECT_EQ(ok("set GameManager Counter Speed 2.5")["value"], 2.5);
  ok("set GameManager Counter Label two words, unquoted");
  EXPECT_EQ(counter->Label, "two words, unquoted");
  ok(R"(set GameManager Counter Label "caf\u00e9 \"quoted\"")");
  EXPECT_EQ(counter->Label, "caf\xC3\xA9 \"quoted\"");
  // The parts of a vector are floats, so whole numbers come back as 1.0 and -3.0. The text
  // comparison would notice if they turned into integers.
  EXPECT_EQ(ok("set GameManager Counter Offset [1, 2.5, -3]")["value"].dump(), "[1.0,2.5,-3.0]");
  ok(R"(set GameManager Counter Panel {"object": "Far/Near"})");
  EXPECT_EQ(counter->Panel.get(), engine().findPath("Far/Near"));
  ok("set \"Play Button\" Image fillAmount 0.75");

  std::string error = fails("set GameManager Counter Count 1.5");
  EXPECT_NE(error.find("GameManager"), std::string::npos) << error;
  EXPECT_NE(error.find("Count"), std::string::npos) << error;
  EXPECT_NE(fails(R"(set GameManager Counter Panel {"object": "Nowhere"})").find("Nowhere"),
            std::string::npos);
  EXPECT_NE(fails("set GameManager Counter Colour 1").find("no field \"Colour\""),
            std::string::npos);
  fails("set GameManager Counter Count");
  EXPECT_EQ(counter->Count, 12);
}

TEST_F(ConsoleTest, MoveSetsTheWorldPosition) {
  EXPECT_EQ(ok("move Near 0 1 2")["position"].dump(), "[0.0,1.0,2.0]");
  SceneObject* near = engine().findPath("Far/Near");
  // The command sets the world position, so the local one is worked out from the parent: 0 - 10 =
  // -10.
  EXPECT_FLOAT_EQ(near->localPosition().x, -10) << "the parent stands at x 10";
  fails("move Near 0 1");
  fails("move Near 0 1 z");
}

// Values the engine cannot hold are refused naming the field and the value; the old value stays
// and the game runs on.
TEST_F(ConsoleTest, SetAndMoveRefuseValuesTheEngineCannotHold) {
  // The collider takes part in two frames before its values are attacked by the loop, and two more
  // run after it, so a bad size that had slipped through would reach the physics step.
  engine().find("Far")->addComponent<platform::BoxCollider>();
  frames(2);
  // 70000 nested arrays, deep enough that code recursing once per level could run out of stack.
  // They must be refused with the same message as any other value that is not a vector.
  const std::string deep = std::string(70000, '[') + std::string(70000, ']');
  struct Bad {
    std::string line;
    const char* says;
  };
  // Each value fails for its own reason. 1e38 and 3e38 fit in a float but lie outside the limit of
  // 1000000, 1e400 is too large even for a double, and 4294967297 is 2^32 + 1, which would turn
  // into 1 if it were cut to 32 bits.
  for (const Bad& bad : {
           Bad{"set Far BoxCollider size [1e38, 1e38, 1e38]",
               "Far: BoxCollider.size: expected [x, y, z] with each within ±1000000.0, found "
               "[1e+38,1e+38,1e+38]"},
           Bad{"set Far BoxCollider center [0, 1e400, 0]",
               "BoxCollider.center: expected [x, y, z]"},
           Bad{"set GameManager Counter Count 4294967297",
               "GameManager: Counter.Count: expected a whole number from -2147483648 to "
               "2147483647, found 4294967297"},
           Bad{"set GameManager Counter Speed 1e39",
               "Counter.Speed: the number 1e+39 is too large"},
           Bad{"set GameManager Counter Offset " + deep, "Counter.Offset: expected [x, y, z]"},
           Bad{"move Far 3e38 0 0",
               "move takes three numbers X Y Z, each within ±1000000; "
               "\"3e38\" is not one"},
           Bad{"move Far 0 nan 0", "\"nan\" is not one"},
       }) {
    // The messages are shortened because the nested line alone is 140000 characters long.
    std::string error = fails(bad.line);
    EXPECT_NE(error.find(bad.says), std::string::npos)
        << bad.line.substr(0, 60) << " -> " << error.substr(0, 300);
  }
  EXPECT_EQ(counter->Count, 0);
  EXPECT_EQ(engine().find("Far")->getComponent<platform::BoxCollider>()->size,
            platform::Vec3::one());
  EXPECT_EQ(engine().find("Far")->position(), platform::Vec3(10, 0, 0));
  frames(2);
  // The limit itself is allowed, on both the positive and the negative side.
  EXPECT_EQ(ok("move Far 1000000 0 -1000000")["position"].dump(), "[1000000.0,0.0,-1000000.0]");
}

TEST_F(ConsoleTest, InspectShowsFlagsPlacementUiStateAndFields) {
  Json answer = ok("inspect \"Play Button\"");
  EXPECT_EQ(answer["name"], "Play Button");
  EXPECT_EQ(answer["path"], "Canvas/Play Button");
  EXPECT_EQ(answer["activeSelf"], true);
  EXPECT_EQ(answer["active"], true);
  // `fill` comes from the Image and `interactable` from the Button. The object has no Text, so the
  // `text` key is left out and not sent empty.
  EXPECT_EQ(answer["fill"], 0.25);
  EXPECT_EQ(answer["interactable"], true);
  EXPECT_FALSE(answer.contains("text"));
  EXPECT_TRUE(answer["components"].contains("Button"));
  EXPECT_TRUE(answer["components"]["Image"].contains("fillAmount"));
  EXPECT_EQ(answer.begin().key(), "ok") << "\"ok\" comes first";

  Json manager = ok("inspect GameManager");
  EXPECT_EQ(manager["components"]["Counter"]["Count"], 0);
  EXPECT_EQ(manager["components"]["Counter"]["Speed"], 1.9) << "a float shows as written";
  // A reference is shown in the same form that `set` accepts, with the full path of the object.
  EXPECT_EQ(manager["components"]["Counter"]["Panel"],
            Json::parse(R"({"object":"Canvas/WinPanel"})"));
  EXPECT_EQ(ok("inspect Stage")["text"], "STAGE 01");
}

// The expected numbers are left, top, right and bottom. The rectangle is 540 wide, half of a 1080
// canvas, and centred, so it runs from 0.25 to 0.75. Its pivot is on the bottom edge, 192 of 1920
// above the canvas bottom, which is 0.9 from the top. The top edge is 192 higher, at 0.8.
TEST_F(ConsoleTest, InspectGivesAnInterfaceElementsRectangleAsFractionsFromTheTopLeft) {
  engine().find("Canvas")->addComponent<platform::Canvas>();
  SceneObject& play = *engine().find("Play Button");
  auto& rect = play.addComponent<platform::RectTransform>();
  rect.anchorMin = rect.anchorMax = {0.5f, 0};
  rect.pivot = {0.5f, 0};
  rect.anchoredPosition = {0, 192};  // a tenth of the height above the bottom
  rect.sizeDelta = {540, 192};
  Json box = ok("inspect \"Play Button\"")["screenRect"];
  ASSERT_EQ(box.size(), 4u) << box.dump();
  const double expected[] = {0.25, 0.8, 0.75, 0.9};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(box[i].get<double>(), expected[i], 1e-6) << i;
  EXPECT_FALSE(ok("inspect Stage").contains("screenRect")) << "no RectTransform, no rectangle";
}

TEST_F(ConsoleTest, InspectFindsHiddenObjectsPathsAndChildPositions) {
  Json panel = ok("inspect WinPanel");
  EXPECT_EQ(panel["activeSelf"], false);
  EXPECT_EQ(panel["active"], false);
  EXPECT_EQ(panel["children"], Json::parse(R"(["Key1","Key2"])"));
  // A number in a path counts children from 0, so 1 is the second child, Key2, and 7 further down
  // is past the end. A hidden object is still found.
  EXPECT_EQ(ok("inspect Canvas/WinPanel/1")["name"], "Key2");
  EXPECT_EQ(ok("inspect Canvas/WinPanel/Key1")["active"], false);
  // The position is in world space: the parent's 10, 0, 0 plus the local 1, 2, 3.
  EXPECT_EQ(ok("inspect Far/0")["position"], Json::parse("[11.0,2.0,3.0]"));
  EXPECT_EQ(ok("inspect 1")["name"], "Canvas") << "a whole number names a root by position";
  fails("inspect Canvas/WinPanel/7");
  fails("inspect Canvas/Nothing");
}

TEST_F(ConsoleTest, LogGivesTheLinesSinceTheLastLog) {
  engine().log().write("first");
  engine().log().write("second");
  // Reading the log moves the console's place forward, so the second call is empty and the third
  // gives just the new line. The exact match also means that nothing else had been logged before
  // the first call.
  EXPECT_EQ(run("log").dump(), R"({"ok":true,"lines":["first","second"]})");
  EXPECT_EQ(run("log").dump(), R"({"ok":true,"lines":[]})");
  engine().log().write("third");
  EXPECT_EQ(run("log")["lines"], Json::parse(R"(["third"])"));
}

TEST_F(ConsoleTest, SeedMakesDrawsRepeatAndAdsSetThePolicy) {
  ok("seed 42");
  std::vector<int> first;
  for (int i = 0; i < 5; ++i) first.push_back(engine().random().range(0, 1000));
  // Setting the same seed again goes back to the start of the sequence, so the next five draws
  // must match the stored ones. Another draw placed between the seed and the loop would shift
  // them.
  EXPECT_EQ(ok("seed 42")["seed"], 42);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(engine().random().range(0, 1000), first[static_cast<size_t>(i)]);
  fails("seed -1");
  fails("seed x");

  EXPECT_EQ(run("ads close").dump(), R"({"ok":true,"ads":"close"})");
  EXPECT_EQ(ads.policy(), platform::AdPolicy::Close);
  ok("ads complete");
  EXPECT_EQ(ads.policy(), platform::AdPolicy::Complete);
  fails("ads skip");
}

TEST_F(ConsoleTest, UnknownCommandsAndBadQuotesFail) {
  EXPECT_NE(fails("jump").find("unknown command \"jump\""), std::string::npos);
  // A quote that is left open fails the whole line, and the rest of it is not taken as the name.
  EXPECT_NE(fails("inspect \"Play Button").find("not closed"), std::string::npos);
}

TEST_F(ConsoleTest, ScriptStopsAtTheFirstFailureWithStatusOne) {
  std::istringstream in(
      "scene\n\n# a comment\ncall GameManager Counter Bump\npress Nobody\n"
      "call GameManager Counter Bump\n");
  std::ostringstream out, err;
  EXPECT_EQ(console.run(in, out, err), 1);
  std::vector<std::string> lines;
  std::istringstream answers(out.str());
  for (std::string line; std::getline(answers, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u) << out.str();
  // The failure appears twice: as a JSON answer on the output stream and as a readable line on the
  // error stream.
  EXPECT_EQ(Json::parse(lines[2])["ok"], false);
  EXPECT_EQ(counter->Count, 1) << "nothing after the failed command runs";
  EXPECT_EQ(err.str(),
            "rooftop: script line 5 (press Nobody): no object \"Nobody\" in the scene \"Test\"\n");
}

TEST_F(ConsoleTest, QuitOrTheGameQuittingEndsTheScriptWithStatusZero) {
  {
    std::istringstream in("quit\ncall GameManager Counter Bump\n");
    std::ostringstream out, err;
    EXPECT_EQ(console.run(in, out, err), 0);
    EXPECT_EQ(out.str(), "{\"ok\":true}\n");
    EXPECT_EQ(counter->Count, 0);
  }
  // The second half uses its own console, so the `quit` given to the first one cannot be what ends
  // this script.
  app::Console second(engine(), &ads);
  // Here the game itself quits, inside a call that succeeds. Its answer is still written, and the
  // script ends before `run 1` is read.
  std::istringstream in("call GameManager Counter Quit\nrun 1\n");
  std::ostringstream out, err;
  EXPECT_EQ(second.run(in, out, err), 0);
  EXPECT_EQ(out.str(), "{\"ok\":true}\n") << "the game quit: later commands are not read";
  EXPECT_TRUE(err.str().empty()) << err.str();
}

TEST_F(ConsoleTest, TextThatIsNotUtf8DoesNotEndTheRun) {
  // The byte FF cannot occur in UTF-8. The answer has to carry the replacement character U+FFFD,
  // bytes EF BF BD, in its place, and status 0 shows that the script went on to its end.
  engine().findPath("Canvas/Stage")->getComponent<platform::Text>()->text = "bad \xFF byte";
  std::istringstream in("inspect Stage\nscene\n");
  std::ostringstream out, err;
  EXPECT_EQ(console.run(in, out, err), 0);
  EXPECT_NE(out.str().find("bad \xEF\xBF\xBD byte"), std::string::npos) << out.str();
}

}  // namespace
