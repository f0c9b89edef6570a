// Rival model variants: the placeholder model swaps itself for a random template as soon as it
// exists, and the rival takes the new model as its animated model once the placeholder is gone.
#include <algorithm>
#include <set>
#include <string>

#include "platform/scene_files/template.h"
#include "rivals/enemy_change.h"
#include "rivals/rival_rig.h"
#include "support/register_kinds.h"

namespace rivals_test {
namespace {

using platform::SceneObject;
using platform::Vec3;

// A rival template whose model holder has the placeholder as its second and last child.
std::string rivalTemplate(const std::string& enemies) {
  // `enemies` is pasted in unquoted, so it has to be a complete JSON array such as `[]` or
  // `[null]`; the literal after it closes every bracket still open. The placeholder's odd
  // placement, 5 along each axis and turned by 90 degrees, is there to show up if a new model were
  // to take it over.
  return R"({"name": "Rival", "layer": 8,
    "components": [{"kind": "RigidBody"},
                   {"kind": "BoxCollider"}, {"kind": "Enemy", "fields": {"Speed": 10}}],
    "children": [{"name": "Model", "children": [
      {"name": "Rig"},
      {"name": "Placeholder", "position": [5, 5, 5], "rotation": [0, 90, 0],
       "components": [{"kind": "Animator"},
                      {"kind": "EnemyChange", "fields": {"Enemies": )" +
         enemies + R"(}}]}]}]})";
}

// The small offset differs from both the holder's origin and the placeholder's 5, 5, 5, so a test
// can tell which placement the new model ended up with.
std::string modelTemplate(const std::string& name) {
  return R"({"name": ")" + name +
         R"(", "position": [0.1, 0.2, 0.3], "components": [{"kind": "Animator"}]})";
}

class EnemyChangeTest : public RivalTest {
 protected:
  // Runs before the test body, so the kinds named in the JSON above are known by the time a
  // template is instantiated.
  EnemyChangeTest() { test_support::registerKinds<game::Enemy, game::EnemyChange>(); }
  void addModels() {
    engine().templates().add("models/a.json", modelTemplate("ModelA"));
    engine().templates().add("models/b.json", modelTemplate("ModelB"));
  }
  SceneObject& makeRivalFrom(const std::string& enemies, Vec3 at) {
    // A fresh number for each call gives every rival template its own file name, so a test that
    // builds many rivals never adds two under one name.
    const std::string file = "rival" + std::to_string(rivalCount_++) + ".json";
    const platform::Template& t = engine().templates().add(file, rivalTemplate(enemies));
    // The swap is over when this call returns: the new model already hangs under the holder, and
    // the position set next carries it along with the rival.
    SceneObject& rival = engine().instantiate(t, nullptr);
    rival.setPosition(at);
    return rival;
  }
  int rivalCount_ = 0;
};

TEST_F(EnemyChangeTest, SwapsThePlaceholderForTheTemplateAtItsLocalPlacement) {
  addModels();
  SceneObject* rival = nullptr;
  open([&](platform::Engine&) {
    rival = &makeRivalFrom(R"([{"template": "models/a.json"}])", {10, 0, 0});
  });
  SceneObject* holder = rival->child(0);
  // Made at once, after the placeholder that goes at the end of the frame.
  ASSERT_EQ(holder->childCount(), 3);
  // Until the frame ends the order is Rig, placeholder, new model, so the model is child 2 here
  // and becomes child 1 once the placeholder is gone.
  EXPECT_TRUE(holder->child(1)->removalPending());
  SceneObject* model = holder->child(2);
  EXPECT_EQ(model->name(), "ModelA");
  const Vec3 local = model->localPosition();
  EXPECT_FLOAT_EQ(local.x, 0.1f);
  EXPECT_FLOAT_EQ(local.y, 0.2f);
  EXPECT_FLOAT_EQ(local.z, 0.3f);
  // No rotation at all: the template gives none, and the placeholder's 90 degrees must not be
  // passed on.
  EXPECT_EQ(model->localRotation(), platform::Quat{});
  engine().frame();
  ASSERT_EQ(holder->childCount(), 2);
  EXPECT_EQ(holder->child(1), model);
  // World x is the rival's 10 plus the template's 0.1, as the holder adds no offset of its own.
  EXPECT_FLOAT_EQ(model->position().x, 10.1f);
}

TEST_F(EnemyChangeTest, TheRivalAnimatesTheNewModelOnceThePlaceholderIsGone) {
  addModels();
  SceneObject* rival = nullptr;
  open([&](platform::Engine&) {
    rival = &makeRivalFrom(R"([{"template": "models/a.json"}])", {0, 1, 0});
  });
  // Fetched before the frame, while the model is still child 2; the pointer stays good when the
  // removal moves it to index 1.
  SceneObject* model = rival->child(0)->child(2);
  game::Enemy* enemy = rival->getComponent<game::Enemy>();
  engine().frame();  // start-up bound the placeholder, which is gone now
  // The reference reads as empty after its target is removed, which is what makes the next step
  // look for a model again.
  EXPECT_FALSE(enemy->player);
  step();  // nothing below: a jump, written to the model the step finds again
  EXPECT_TRUE(enemy->player.refersTo(model));
  auto* animator = model->getComponent<platform::Animator>();
  EXPECT_TRUE(enemy->Onetime == false && animator->getBool("On Air"));
  // A count of exactly one shows that the jump which triggered the new lookup was neither lost nor
  // played twice.
  EXPECT_EQ(animator->triggerCount(platform::Animator::stringToHash("Jump")), 1);
}

TEST_F(EnemyChangeTest, WithOneTemplateEveryRivalGetsIt) {
  addModels();
  std::vector<SceneObject*> rivals;
  open([&](platform::Engine&) {
    // Four rivals repeat the draw, since with a single entry the first index is the only valid one
    // and one lucky draw would prove little.
    for (int i = 0; i < 4; ++i)
      rivals.push_back(&makeRivalFrom(R"([{"template": "models/b.json"}])",
                                      {static_cast<float>(i) * 2.0f, 0, 0}));
  });
  engine().frame();
  for (SceneObject* rival : rivals) {
    ASSERT_EQ(rival->child(0)->childCount(), 2);
    EXPECT_EQ(rival->child(0)->child(1)->name(), "ModelB");
  }
}

TEST_F(EnemyChangeTest, DrawsEveryTemplateAndNeverPastTheEnd) {
  addModels();
  std::set<std::string> chosen;
  open([&](platform::Engine&) {
    // With even, independent draws, 24 rivals all get the same one of two models about once in 8
    // million runs (2 / 2^24), so a missing name points to the choice and not to chance.
    for (int i = 0; i < 24; ++i) {
      SceneObject& rival =
          makeRivalFrom(R"([{"template": "models/a.json"}, {"template": "models/b.json"}])",
                        {static_cast<float>(i) * 2.0f, 0, 0});
      // A draw past the end would leave no third child. A failed ASSERT leaves only this lambda,
      // so the comparison of the names below still runs.
      ASSERT_EQ(rival.child(0)->childCount(), 3);
      chosen.insert(rival.child(0)->child(2)->name());
    }
  });
  // Comparing whole sets catches a model that was never drawn as well as a name that should not be
  // there.
  EXPECT_EQ(chosen, (std::set<std::string>{"ModelA", "ModelB"}));
}

class EnemyChangeWithoutModel : public EnemyChangeTest,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(EnemyChangeWithoutModel, KeepsThePlaceholderAndLogsItsPath) {
  SceneObject* rival = nullptr;
  open([&](platform::Engine&) { rival = &makeRivalFrom(GetParam(), {0, 1, 0}); });
  engine().frame();
  SceneObject* holder = rival->child(0);
  ASSERT_EQ(holder->childCount(), 2);
  EXPECT_EQ(holder->child(1)->name(), "Placeholder");
  // With no swap the placeholder survives the frame, so the reference bound at start-up still
  // holds, unlike after a successful swap.
  EXPECT_TRUE(rival->getComponent<game::Enemy>()->player.refersTo(holder->child(1)));
  const auto& lines = engine().log().lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            // The line has to name both the object's path and the field, so that
                            // someone editing the scene can find the bad list; the count of 1 also
                            // rules out repeats.
                            return l.find("Rival/Model/Placeholder") != std::string::npos &&
                                   l.find("Enemies") != std::string::npos;
                          }),
            1);
}

// An empty list, and a list whose only entry names no template.
INSTANTIATE_TEST_SUITE_P(Lists, EnemyChangeWithoutModel, ::testing::Values("[]", "[null]"));

}  // namespace
}  // namespace rivals_test
