// Hostile scene and template files and values: each is refused with one line naming the file,
// the object path, the field and the value, and the engine goes on with the next file.
#include <string>

#include "platform/core/describe.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/scene_files/template.h"
#include "support/content_error.h"
#include "support/engine_fixture.h"

using platform::ContentError;
using platform::SceneLoader;
using platform::SceneObject;
using platform::Vec3;

namespace {

// Gives the tests an int with no range of its own, a float with one, and a template reference.
// Together they reach the type limits, the declared limits and a template that is put on while an
// object wakes.
class Gauge : public platform::Component {
  ROOFTOP_COMPONENT(Gauge)
 public:
  int count = 0;
  float level = 1;
  const platform::Template* spawn = nullptr;
  // Makes an instance of `spawn` under its object as it wakes (as an outfit is put on).
  void awake() override {
    // A null `spawn` makes nothing. If the template holds this same component with itself as
    // `spawn`, each copy would make another as it wakes, so only the loader's check of the chain
    // ends it.
    if (spawn) engine().instantiate(*spawn, &object());
  }
};

ROOFTOP_DEFINE_COMPONENT(Gauge)
void Gauge::describe(platform::Describe<Gauge>& d) {
  d.field("count", &Gauge::count);
  // The limits belong to the field and are checked as a file is read, so -0.5 is refused although
  // a float holds it. `count` above has no range and is bounded by what an int holds.
  d.field("level", &Gauge::level, platform::FieldRange{0, 10});
  d.field("spawn", &Gauge::spawn);
}

// Wraps `inner` in `levels` pairs of brackets: nested(2, "[", "]", "0") gives [[0]], and 0 levels
// give `inner` alone. It loops instead of calling itself, so building a very deep text uses no
// stack.
std::string nested(int levels, const std::string& open, const std::string& close,
                   const std::string& inner) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += open;
  text += inner;
  for (int i = 0; i < levels; ++i) text += close;
  return text;
}

class BadContent : public EngineFixture {
 protected:
  // The loader finds a component by its kind, so this must come before any text that names Gauge.
  // SetUp runs for each test while the registry is shared, so adding the type again has to be
  // harmless.
  void SetUp() override { platform::ComponentRegistry::instance().add<Gauge>(); }

  std::string errorOf(const std::string& text) { return sceneErrorOf(engine(), text); }

  // A sound file still loads after the bad ones: nothing of them is left behind.
  void expectEngineGoesOn() {
    // Checked before the sound file is loaded, as that file adds a root of its own.
    EXPECT_TRUE(engine().roots().empty());
    SceneLoader::loadSceneText(
        engine(), R"({"objects": [{"name": "Floor", "components": [{"kind": "BoxCollider"}]}]})",
        "scenes/good.json");
    frames(3);
    EXPECT_NE(engine().find("Floor"), nullptr);
  }
};

// `members` is pasted in after a comma, so it must hold at least one member or the text is no
// longer JSON. The object's name "A" is the path the expected messages show.
std::string oneObject(const std::string& members) {
  return R"({"objects": [{"name": "A", )" + members + "}]}";
}

// `fields` is the inside of a JSON object without its braces, pasted in unchanged: kind Gauge with
// "count": 1 becomes {"kind": "Gauge", "fields": {"count": 1}}.
std::string withField(const std::string& kind, const std::string& fields) {
  return oneObject(R"("components": [{"kind": ")" + kind + R"(", "fields": {)" + fields + "}}]");
}

TEST_F(BadContent, ValuesOutsideWhatTheEngineHoldsAreRefusedNamingFileObjectFieldAndValue) {
  // `expected` is only the start of the message, so a row may leave out the found value. The large
  // whole numbers are 2^32 plus a small one: cut to 32 bits, 4294967304 is 8 and would pass as a
  // layer, so the range must be checked before narrowing. 1e39 fits a double but not a float and
  // is refused at the field, while 1e400 fits neither and already fails as JSON.
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  } cases[] = {
      {"huge box size", withField("BoxCollider", R"("size": [1e13, 1, 1])"),
       "scenes/bad.json: A: BoxCollider.size: expected [x, y, z] with each within ±1000000.0, "
       "found [10000000000000.0,1,1]"},
      {"box size just past the bound", withField("BoxCollider", R"("size": [1, 1000001, 1])"),
       "scenes/bad.json: A: BoxCollider.size: expected [x, y, z] with each within ±1000000.0"},
      {"position beyond float", oneObject(R"("position": [0, 1e300, 0])"),
       "scenes/bad.json: A: \"position\" must be [x, y, z] with each within ±1000000.0, found "
       "[0,1e+300,0]"},
      {"position far out", oneObject(R"("position": [0, 0, 1e38])"),
       "scenes/bad.json: A: \"position\" must be [x, y, z] with each within ±1000000.0"},
      {"rotation beyond float", oneObject(R"("rotation": [1e39, 0, 0])"),
       "scenes/bad.json: A: \"rotation\" must be [x, y, z] with each within ±1000000.0"},
      {"scale of 0", oneObject(R"("scale": [1, 0, 1])"),
       "scenes/bad.json: A: \"scale\" must be [x, y, z] with each from 0.0010000000474974513 to "
       "1000.0 in size (either sign), found [1,0,1]"},
      {"enormous scale", oneObject(R"("scale": [1e5, 1, 1])"), "scenes/bad.json: A: \"scale\""},
      {"layer that wraps to 8", oneObject(R"("layer": 4294967304)"),
       "scenes/bad.json: A: \"layer\" must be a whole number from 0 to 31, found 4294967304"},
      {"negative layer", oneObject(R"("layer": -1)"),
       "scenes/bad.json: A: \"layer\" must be a whole number from 0 to 31, found -1"},
      {"int that wraps to 3", withField("Gauge", R"("count": 4294967299)"),
       "scenes/bad.json: A: Gauge.count: expected a whole number from -2147483648 to 2147483647, "
       "found 4294967299"},
      {"int below the range", withField("Gauge", R"("count": -2147483649)"),
       "scenes/bad.json: A: Gauge.count: expected a whole number from -2147483648"},
      {"float beyond float", withField("Gauge", R"("level": 1e39)"),
       "scenes/bad.json: A: Gauge.level: the number 1e+39 is too large"},
      {"number beyond double", withField("Gauge", R"("level": 1e400)"),
       "scenes/bad.json: not valid JSON: "},
      {"value out of the field's range", withField("Gauge", R"("level": -0.5)"),
       "scenes/bad.json: A: Gauge.level: must be from 0.0 to 10.0, found -0.5"},
      {"mass of 0", withField("RigidBody", R"("mass": 0)"),
       "scenes/bad.json: A: RigidBody.mass: must be above 0.0 and at most 1000000.0, found 0.0"},
      {"negative mass", withField("RigidBody", R"("mass": -2)"),
       "scenes/bad.json: A: RigidBody.mass: must be above 0.0"},
      {"negative drag", withField("RigidBody", R"("drag": -1)"),
       "scenes/bad.json: A: RigidBody.drag: must be from 0.0"},
  };
  for (const auto& c : cases) {
    std::string error = errorOf(c.text);
    // rfind with position 0 can match only at the very start, so this is a prefix test that does
    // not search the rest of the text.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line";
    // Checked for each row, since a root left by one refused file would still be there when the
    // next is loaded.
    EXPECT_TRUE(engine().roots().empty()) << c.what;
  }
  expectEngineGoesOn();
}

TEST_F(BadContent, MalformedFilesAreContentErrorsNamingTheFile) {
  // This template is sound, so each refusal below comes from the scene's use of it. Its root name
  // "Runner" is what the messages give as the object path.
  engine().templates().add("runner.json", R"({"name": "Runner",
    "components": [{"kind": "Gauge"}], "children": [{"name": "Body"}]})");
  // The rows put a wrong JSON type at each level of an override: the list, its entry, and the
  // entry's members. The byte 0xff never occurs in UTF-8, so that file fails as a whole, before
  // any object has a path to name.
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  } cases[] = {
      {"override that is a number",
       R"({"objects": [{"template": "runner.json", "overrides": [5]}]})",
       "scenes/bad.json: Runner: override: expected an object, found the whole number 5"},
      {"override object that is a number",
       R"({"objects": [{"template": "runner.json", "overrides": [{"object": 5, "kind": "Gauge"}]}]})",
       "scenes/bad.json: Runner: override: \"object\" must be a text, found the whole number 5"},
      {"override kind that is a list",
       R"({"objects": [{"template": "runner.json", "overrides": [{"kind": []}]}]})",
       "scenes/bad.json: Runner: override: \"kind\" must be a text, found the list []"},
      {"overrides that are not a list",
       R"({"objects": [{"template": "runner.json", "overrides": {"object": "Body"}}]})",
       "scenes/bad.json: Runner: \"overrides\" must be a list"},
      {"objects that are not a list", R"({"objects": 5})",
       "scenes/bad.json: a scene file holds {\"objects\": [...]}"},
      {"text that is not UTF-8", oneObject("\"tag\": \"\xff\""), "scenes/bad.json: not valid JSON"},
      {"truncated file", R"({"objects": [{"name": "A", "components": [)",
       "scenes/bad.json: not valid JSON"},
  };
  for (const auto& c : cases) {
    std::string error = errorOf(c.text);
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.what << ": " << error;
    EXPECT_TRUE(engine().roots().empty()) << c.what;
  }
  expectEngineGoesOn();
}

TEST_F(BadContent, TemplatesThatIncludeThemselvesAreRefusedNamingTheChain) {
  auto& templates = engine().templates();
  // Adding must accept all of these. a.json names b.json before that one is there, so references
  // are followed, and the loop found, only when an instance is made.
  templates.add("self.json", R"({"name": "Self", "children": [{"template": "self.json"}]})");
  templates.add("a.json", R"({"name": "A", "children": [{"template": "b.json"}]})");
  templates.add("b.json", R"({"name": "B", "children": [{"name": "Mid",
    "children": [{"template": "a.json"}]}]})");
  // Put on while the instance wakes, as an outfit is: the chain goes on at run time.
  templates.add("outfit.json", R"({"name": "Outfit", "components": [{"kind": "Gauge",
    "fields": {"spawn": "outfit.json"}}]})");
  // The file at the front of a message is the one that holds the closing link, not the one asked
  // for: starting from a.json, the loop is closed by the child Mid in b.json, so b.json is named.
  struct Case {
    const char* file;
    const char* expected;
  } cases[] = {
      {"self.json", "self.json: Self: template includes itself: self.json -> self.json"},
      {"a.json", "b.json: B/Mid: template includes itself: a.json -> b.json -> a.json"},
      {"outfit.json", "outfit.json: (root): template includes itself: outfit.json -> outfit.json"},
  };
  for (const auto& c : cases) {
    // If nothing is thrown, this text fails the prefix test and shows up in the output.
    std::string error = "(no error)";
    const size_t before = engine().roots().size();
    try {
      engine().instantiate(templates.get(c.file), nullptr);
    } catch (const ContentError& e) {
      error = e.what();
    }
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.file << ": " << error;
    // The throw comes part way through building, in the last case from inside a waking component,
    // so what was already made must be taken down again.
    EXPECT_EQ(engine().roots().size(), before) << c.file << ": nothing of it is left";
  }
  // The same loop reached from a scene file. Only the chain is looked for, wherever it stands in
  // the message.
  EXPECT_NE(errorOf(R"({"objects": [{"template": "a.json"}]})")
                .find("template includes itself: a.json -> b.json -> a.json"),
            std::string::npos);
  expectEngineGoesOn();
}

TEST_F(BadContent, NestingBeyondTheLimitsIsRefusedWithoutExhaustingTheStack) {
  // Each level adds an object and a list, so this is about 40,000 JSON levels deep. Code that
  // calls itself once per level would run out of stack, so the depth has to be refused early.
  const std::string deepChildren =
      nested(20000, R"({"name": "N", "children": [)", "]}", R"({"name": "Leaf"})");
  const std::string deepArrays = nested(70000, "[", "]", "0");
  // Within the JSON limit, deeper than objects may nest.
  const std::string manyLevels =
      nested(SceneLoader::kMaxObjectDepth + 1, R"({"name": "N", "children": [)", "]}",
             "{\"name\": \"L\"}");
  std::string chainOfTemplates;
  // Makes a chain in which each template holds the next. With the limit at 16 the loop adds t0 to
  // t16, and t17 below ends the chain. Every link exists, so depth is the only thing left to
  // refuse.
  for (size_t i = 0; i <= SceneLoader::kMaxTemplateDepth; ++i)
    engine().templates().add(
        "t" + std::to_string(i) + ".json",
        R"({"name": "T", "children": [{"template": "t)" + std::to_string(i + 1) + R"(.json"}]})");
  engine().templates().add("t" + std::to_string(SceneLoader::kMaxTemplateDepth + 1) + ".json",
                           R"({"name": "End"})");
  // The third row must pass the JSON limit to reach the object limit: 65 wrapped objects at two
  // JSON levels each, plus the few around them, stay below 200 but go past 64 nested objects.
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  } cases[] = {
      {"20,000 nested children", R"({"objects": [)" + deepChildren + "]}",
       "scenes/bad.json: nests deeper than 200 levels"},
      {"70,000 nested arrays",
       R"({"objects": [{"name": "A", "components": [{"kind": "Gauge",
         "fields": {"count": )" +
           deepArrays + "}}]}]}",
       "scenes/bad.json: nests deeper than 200 levels"},
      {"objects nested past their limit", R"({"objects": [)" + manyLevels + "]}",
       "scenes/bad.json: N/N/N/N/N/N/N/N/N/N/N"},
      {"templates nested past their limit", R"({"objects": [{"template": "t0.json"}]})",
       "templates nest deeper than 16 levels: t0.json -> t1.json"},
  };
  for (const auto& c : cases) {
    std::string error = errorOf(c.text);
    // The message is cut to 300 characters so that a failure stays readable even if the whole path
    // was quoted.
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error.substr(0, 300);
    // Guards against a message that repeats the input, which here can be hundreds of thousands of
    // characters long.
    EXPECT_LT(error.size(), 1000u) << c.what;
    EXPECT_TRUE(engine().roots().empty()) << c.what;
  }
  // The table checked that this file's message gives the object path; this checks that it also
  // names the limit.
  EXPECT_NE(
      errorOf(R"({"objects": [)" + manyLevels + "]}").find("objects nest deeper than 64 levels"),
      std::string::npos);
  // For a template the refusal comes as it is added, not later when an instance is made.
  EXPECT_THROW(engine().templates().add("deep.json", deepArrays), ContentError);
  expectEngineGoesOn();
}

// Values that reach physics by other paths than a file (a component's own code, a push) are
// held within the world: the step and the rays go on.
TEST_F(BadContent, PhysicsHoldsEveryValueWithinTheWorld) {
  SceneObject& wall = engine().createObject("Wall");
  auto& huge = wall.addComponent<platform::BoxCollider>();
  // Written straight to the field, so the limits that apply to a scene file never see it.
  huge.size = {1e13f, 1, 1};
  SceneObject& lost = engine().createObject("Lost");
  lost.setPosition({0, 1e30f, 0});
  lost.addComponent<platform::BoxCollider>();
  SceneObject& ghost = engine().createObject("Ghost");
  // Every ordered comparison with NaN is false, so a test like x > limit does not catch it; it
  // needs a check that fails unless the value is within the bounds.
  ghost.setPosition({std::nanf(""), 0, 0});
  ghost.addComponent<platform::BoxCollider>();
  SceneObject& runner = engine().createObject("Runner");
  runner.setPosition({0, 5, 0});
  runner.addComponent<platform::BoxCollider>();
  auto& body = runner.addComponent<platform::RigidBody>();
  // Without gravity, the body's motion comes only from the velocity and force set below.
  body.useGravity = false;
  // Physics takes the body in before it is pushed.
  frames(2);
  body.setVelocity({1e30f, 0, 0});
  // 3e38 is just below the largest float, about 3.4e38, so even a small sum or product with it can
  // turn into infinity.
  body.addForce({0, 0, 3e38f});
  // About 3.3 s of steps, so that a speed or position that is not held has time to leave the
  // world.
  frames(200);
  EXPECT_TRUE(platform::withinWorld(runner.position())) << runner.position().x;
  EXPECT_LE(body.velocity().length(), 2e4f);
  // Physics has already stepped with this collider, so the infinite size now arrives as a change
  // and not at the first build. fieldsChanged announces the direct write.
  huge.size = {1, std::numeric_limits<float>::infinity(), 1};
  huge.fieldsChanged();
  lost.setPosition({3e38f, 3e38f, 3e38f});
  frames(5);
  platform::RayHit hit;
  // The ray runs along z at x 0 and height 5. The wall stands at the origin and is now as tall as
  // the world lets it be, so it lies across the ray; a broken size or a NaN among the colliders
  // must not hide it.
  EXPECT_TRUE(engine().physics().raycast({0, 5, -10}, {0, 0, 1}, 100, hit));
}

}  // namespace
