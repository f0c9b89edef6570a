// Scene and template files: fields by name, references, and clear errors for bad content.
#include <fstream>
#include <string>

#include "platform/core/describe.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/scene_files/template.h"
#include "support/content_error.h"
#include "support/engine_fixture.h"
#include "support/temp_path.h"

using platform::Component;
using platform::ContentError;
using platform::Ref;
using platform::SceneLoader;
using platform::SceneObject;

namespace {

class Wiring : public Component {
  ROOFTOP_COMPONENT(Wiring)
 public:
  // The fields cover the kinds of value a scene file can hold: numbers, a flag, text, a vector,
  // references to objects and components, and lists.
  int count = 0;
  float speed = 1;
  bool flag = false;
  std::string label;
  platform::Vec3 offset;
  Ref<SceneObject> target;
  Ref<Wiring> peer;
  std::vector<const platform::Template*> patterns;
  std::vector<Ref<SceneObject>> keys;
  // Left out of describe, so only awake writes it and a file has no name to set it by.
  bool sawTargetInAwake = false;
  // Notes whether the reference was already resolved at this moment. Reading target after the load
  // could not tell a reference set before awake from one set later.
  void awake() override { sawTargetInAwake = target.live(); }
};

ROOFTOP_DEFINE_COMPONENT(Wiring)
void Wiring::describe(platform::Describe<Wiring>& d) {
  // The text is the key a scene file must use. A misspelling such as "cuont" matches none of these
  // and is reported as an unknown field.
  d.field("count", &Wiring::count);
  d.field("speed", &Wiring::speed);
  d.field("flag", &Wiring::flag);
  d.field("label", &Wiring::label);
  d.field("offset", &Wiring::offset);
  d.field("target", &Wiring::target);
  d.field("peer", &Wiring::peer);
  d.field("patterns", &Wiring::patterns);
  d.field("keys", &Wiring::keys);
}

class SceneFiles : public EngineFixture {
 protected:
  void SetUp() override { platform::ComponentRegistry::instance().add<Wiring>(); }
  std::string errorOf(const std::string& text) { return sceneErrorOf(engine(), text); }
};

// Manager comes first in the file but points at Canvas and Other, which come after it. The loader
// therefore has to create the objects before it resolves references, and resolve them before awake
// runs.
TEST_F(SceneFiles, FieldsAndReferencesAreSetBeforeAwake) {
  // Added before the scene is loaded, because the patterns field looks the template up by this
  // path during the load.
  engine().templates().add("segments/a.json", R"({"name": "SegA", "children": [{"name": "END"}]})");
  SceneLoader::loadSceneText(engine(), R"({"objects": [
    {"name": "Manager", "components": [{"kind": "Wiring", "fields": {
       "count": 3, "speed": 2.5, "flag": true, "label": "OISÍN", "offset": [0, 1.5, -4],
       "target": {"object": "Canvas/WinPanel"}, "peer": {"component": "Other"},
       "patterns": [{"template": "segments/a.json"}, "segments/a.json"],
       "keys": [{"object": "Canvas/WinPanel/Key1"}, null]}}]},
    {"name": "Canvas", "children": [
       {"name": "WinPanel", "active": false, "children": [{"name": "Key1"}]}]},
    {"name": "Other", "layer": 8, "tag": "Respawn", "components": [{"kind": "Wiring"}]}
  ]})",
                             "scenes/test.json");
  auto* w = engine().find("Manager")->getComponent<Wiring>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->count, 3);
  EXPECT_FLOAT_EQ(w->speed, 2.5f);
  EXPECT_TRUE(w->flag);
  EXPECT_EQ(w->label, "OISÍN");
  EXPECT_EQ(w->offset, platform::Vec3(0, 1.5f, -4));
  EXPECT_TRUE(w->sawTargetInAwake);
  EXPECT_EQ(w->target->name(), "WinPanel");  // inactive objects are reachable by path
  // The file gives only the object's path; which component is meant follows from the field's type,
  // here Ref<Wiring>.
  EXPECT_EQ(w->peer.get(), engine().find("Other")->getComponent<Wiring>());
  ASSERT_EQ(w->patterns.size(), 2u);
  // The object form and the plain text form of a template reference lead to the same template, not
  // to two copies.
  EXPECT_EQ(w->patterns[0], w->patterns[1]);
  EXPECT_EQ(w->patterns[0]->name(), "SegA");
  // A null entry keeps its place in the list as a reference that is not live, so later entries
  // would not shift to other indexes.
  EXPECT_EQ(w->keys.size(), 2u);
  EXPECT_FALSE(w->keys[1].live());
  EXPECT_EQ(engine().find("Other")->layer(), 8);
  EXPECT_EQ(engine().find("Other")->tag(), "Respawn");
}

// Messages run from the outside in: file, object path, then component and field, then the reason.
// For the unknown kind inside a child this gives "scenes/bad.json: A/B: " followed by the reason.
TEST_F(SceneFiles, BadContentFailsWithFileObjectPathAndField) {
  struct Case {
    // Names the case in failure output only; it takes no part in the check.
    const char* what;
    const char* text;
    // The start of the message. Text may follow it, such as the parser's own detail after "not
    // valid JSON".
    const char* expected;
  } cases[] = {
      {"unknown kind", R"({"objects": [{"name": "A", "children": [{"name": "B",
         "components": [{"kind": "Nope"}]}]}]})",
       "scenes/bad.json: A/B: unknown component kind \"Nope\""},
      {"unknown field", R"({"objects": [{"name": "A", "components": [{"kind": "Wiring",
         "fields": {"cuont": 1}}]}]})",
       "scenes/bad.json: A: Wiring.cuont: unknown field"},
      {"wrong type", R"({"objects": [{"name": "A", "components": [{"kind": "Wiring",
         "fields": {"count": "three"}}]}]})",
       "scenes/bad.json: A: Wiring.count: expected a whole number, found the text \"three\""},
      {"missing object", R"({"objects": [{"name": "A", "components": [{"kind": "Wiring",
         "fields": {"target": {"object": "Canvas/Gone"}}}]}]})",
       "scenes/bad.json: A: Wiring.target: no object at path \"Canvas/Gone\""},
      {"missing template", R"({"objects": [{"name": "A", "components": [{"kind": "Wiring",
         "fields": {"patterns": ["segments/none.json"]}}]}]})",
       "scenes/bad.json: A: Wiring.patterns: template: segments/none.json: cannot be read"},
      {"bad layer", R"({"objects": [{"name": "A", "layer": 40}]})",
       "scenes/bad.json: A: \"layer\" must be a whole number from 0 to 31"},
      {"not json", R"({"objects": [)", "scenes/bad.json: not valid JSON"},
  };
  for (const auto& c : cases) {
    std::string error = errorOf(c.text);
    // rfind with position 0 can match only at the very start, so a result of 0 means the error
    // begins with the expected text.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.what << ": " << error;
    // All cases share one engine, so an object left by a failed load would also spoil the cases
    // after it.
    EXPECT_TRUE(engine().roots().empty()) << c.what << ": a failed file leaves nothing behind";
  }
}

// Two instances hold the same relative path "Hand/Bone". Each must find its own bone; a search
// through the whole scene could give both the same one.
TEST_F(SceneFiles, TemplatePathsResolveWithinTheInstance) {
  const auto& templ = engine().templates().add("rig.json", R"({"name": "Rig",
    "components": [{"kind": "Wiring", "fields": {"target": {"object": "Hand/Bone"}}}],
    "children": [{"name": "Hand", "children": [{"name": "Bone"}]}]})");
  SceneObject& a = engine().instantiate(templ, nullptr);
  SceneObject& b = engine().instantiate(templ, nullptr);
  EXPECT_EQ(a.getComponent<Wiring>()->target.get(), a.findPath("Hand/Bone"));
  EXPECT_EQ(b.getComponent<Wiring>()->target.get(), b.findPath("Hand/Bone"));
}

// The template's count of 1 gives way to the 7 in the override, while the name and position come
// from the scene entry that places the instance.
TEST_F(SceneFiles, NestedTemplateInstanceTakesOverridesAndPlacement) {
  engine().templates().add("runner.json", R"({"name": "Runner",
    "components": [{"kind": "Wiring", "fields": {"count": 1}}]})");
  SceneLoader::loadSceneText(engine(), R"({"objects": [
    {"template": "runner.json", "name": "Enemy3", "position": [2, 0, 5],
     "overrides": [{"object": "", "kind": "Wiring", "fields": {"count": 7}}]}]})",
                             "scenes/test.json");
  SceneObject* e = engine().find("Enemy3");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->position(), platform::Vec3(2, 0, 5));
  EXPECT_EQ(e->getComponent<Wiring>()->count, 7);
}

// Files are parsed once for the process, yet what is loaded is always the file as it stands: a
// file rewritten to the same size, a file broken and then mended.
TEST_F(SceneFiles, AFileIsLoadedAsItStandsEachTime) {
  const std::string path = uniqueTempPath("rewritten_scene.json");
  // The temporary stream is closed at the end of the statement, so the new bytes are in the file
  // before the next load reads it.
  auto write = [&](const std::string& text) { std::ofstream(path, std::ios::trunc) << text; };
  write(R"({"objects": [{"name": "Alpha"}]})");
  SceneLoader::loadScene(engine(), path);
  // Alpha and Gamma have equally many letters, so the file keeps its size. A cache that compared
  // sizes alone would return the old scene here.
  write(R"({"objects": [{"name": "Gamma"}]})");
  SceneLoader::loadScene(engine(), path);
  // Loading adds to what is already there: Alpha from the first load is still present beside
  // Gamma.
  EXPECT_NE(engine().find("Alpha"), nullptr);
  EXPECT_NE(engine().find("Gamma"), nullptr);

  // The closing bracket and brace are missing, which leaves text that cannot be parsed.
  write(R"({"objects": [{"name": "Delta"})");
  // Tried twice so that a failed parse cannot be remembered and then served as a good document the
  // second time.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      SceneLoader::loadScene(engine(), path);
      ADD_FAILURE() << "a truncated file loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(path + ": not valid JSON", 0), 0u) << e.what();
    }
  }
  EXPECT_EQ(engine().find("Delta"), nullptr);
  write(R"({"objects": [{"name": "Delta"}]})");
  SceneLoader::loadScene(engine(), path);
  EXPECT_NE(engine().find("Delta"), nullptr);
}

// Engines that read the same template file share one parsed document.
TEST_F(SceneFiles, EnginesShareTheDocumentOfAnUnchangedFile) {
  const std::string path = uniqueTempPath("shared_template.json");
  std::ofstream(path, std::ios::trunc) << R"({"name": "Shared", "children": [{"name": "Leaf"}]})";
  // Both caches are rooted at "/", so the absolute temporary path has to lose its leading slash
  // before it is passed to get.
  platform::TemplateCache first("/"), second("/");
  const platform::Template& a = first.get(path.substr(1));
  const platform::Template& b = second.get(path.substr(1));
  EXPECT_EQ(a.name(), "Shared");
  // Compares addresses: equal content would not show that the document was parsed once and shared.
  EXPECT_EQ(&a.root(), &b.root());
}

}  // namespace
