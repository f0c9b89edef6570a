// The runner's outfit and bracelets: the saved choice is put on at set-up and again whenever
// the shop calls ChangeCH; the model is re-bound once the removed one is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/prefs/preferences.h"
#include "platform/scene_files/template.h"
#include "player_course.h"

namespace {

using nlohmann::json;

// A character model with its animation controller and the two hand-bone chains.
json outfitModel(const std::string& name, bool withRightHand = true) {
  auto chain = [](std::initializer_list<const char*> names) {
    json leaf;
    for (auto it = std::rbegin(names); it != std::rend(names); ++it) {
      json node = {{"name", *it}};
      if (!leaf.is_null()) node["children"] = json::array({leaf});
      leaf = node;
    }
    return leaf;
  };
  json arms = json::array({chain({"TK L Clavicle", "TK L UpperArm", "TK L Forearm", "TK L Hand"})});
  if (withRightHand)
    arms.push_back(chain({"TK R Clavicle", "TK R UpperArm", "TK R Forearm", "TK R Hand"}));
  json spine2 = {{"name", "TK Spine2"}, {"children", arms}};
  json spine = chain({"ROOT", "TK", "TK Pelvis", "TK Spine", "TK Spine1"});
  // Hang the arms below TK Spine1.
  json* at = &spine;
  while (at->contains("children")) at = &(*at)["children"][0];
  (*at)["children"] = json::array({spine2});
  return {{"name", name},
          {"components", json::array({{{"kind", "Animator"}}})},
          {"children", json::array({spine})}};
}

class Outfit : public PlayerCourse {
 protected:
  // Three outfits and three bracelets; `rightHand` false leaves outfit 0 without a right hand.
  game::Player& dressed(bool rightHand = true) {
    auto& cache = engine().templates();
    std::vector<const platform::Template*> outfits, bracelets;
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i);
      outfits.push_back(&cache.add("test/outfit" + n + ".json",
                                   outfitModel("Outfit" + n, rightHand || i > 0).dump()));
      bracelets.push_back(
          &cache.add("test/bracelet" + n + ".json", json{{"name", "Bracelet" + n}}.dump()));
    }
    return build([&, this](platform::Engine&) {
      player().players = outfits;
      player().Breclets = bracelets;
    });
  }
  platform::SceneObject& holder() { return *root().child(0); }
  // Names of the bracelets on a hand bone.
  static std::vector<std::string> on(const platform::Ref<platform::SceneObject>& hand) {
    std::vector<std::string> names;
    if (hand)
      for (const auto& c : hand->children()) names.push_back(c->name());
    return names;
  }
  int logLinesContaining(const std::string& text) {
    const auto& lines = engine().log().lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos;
    }));
  }
  using Names = std::vector<std::string>;
};

TEST_F(Outfit, EmptyStoreWearsOutfitZeroWithBraceletZeroOnBothHands) {
  game::Player& p = dressed();
  // The first frame has ended: the rig's model is gone and the copy is child 1.
  ASSERT_EQ(holder().childCount(), 2);
  EXPECT_EQ(holder().child(0)->name(), "Leader");
  EXPECT_EQ(holder().child(1)->name(), "Outfit0");
  EXPECT_EQ(on(p.lefthand), Names{"Bracelet0"});
  EXPECT_EQ(on(p.righthand), Names{"Bracelet0"});
  EXPECT_EQ(p.lefthand->path(),
            "Player/ModelHolder/Outfit0/ROOT/TK/TK Pelvis/TK Spine/TK Spine1/"
            "TK Spine2/TK L Clavicle/TK L UpperArm/TK L Forearm/TK L Hand");
  EXPECT_EQ(p.righthand->name(), "TK R Hand");
}

TEST_F(Outfit, ModelIsReboundAtTheNextStepAndDrivenFromThen) {
  game::Player& p = dressed();
  EXPECT_FALSE(p.player);  // still bound to the removed model until the step re-binds it
  step();
  ASSERT_TRUE(p.player);
  EXPECT_EQ(p.player.get(), holder().child(1));
  // Nothing below: the step jumped, on the new model's controller.
  EXPECT_EQ(holder().child(1)->getComponent<platform::Animator>()->triggerCount(ids().Jump), 1);
}

TEST_F(Outfit, SavedChoiceIsWorn) {
  prefs().setInt("Selected", 2);
  prefs().setInt("Selectedbrec", 1);
  game::Player& p = dressed();
  EXPECT_EQ(holder().child(1)->name(), "Outfit2");
  EXPECT_EQ(on(p.lefthand), Names{"Bracelet1"});
  EXPECT_EQ(on(p.righthand), Names{"Bracelet1"});
}

TEST_F(Outfit, SavedNumbersOutsideTheListsFallBackToZeroAndAreLogged) {
  prefs().setInt("Selected", 7);
  prefs().setInt("Selectedbrec", -1);
  game::Player& p = dressed();
  EXPECT_EQ(holder().child(1)->name(), "Outfit0");
  EXPECT_EQ(on(p.lefthand), Names{"Bracelet0"});
  EXPECT_EQ(on(p.righthand), Names{"Bracelet0"});
  EXPECT_EQ(logLinesContaining("saved outfit 7"), 1);
  EXPECT_EQ(logLinesContaining("saved trail -1"), 1);
  // The save itself is left as it was.
  EXPECT_EQ(prefs().getInt("Selected"), 7);
  EXPECT_EQ(prefs().getInt("Selectedbrec"), -1);
}

TEST_F(Outfit, ChangingAgainReplacesTheModelAndItsBracelets) {
  game::Player& p = dressed();
  prefs().setInt("Selected", 1);
  prefs().setInt("Selectedbrec", 2);
  p.ChangeCH();
  // Until the frame ends the old model stays at child 1 and the copy comes last.
  ASSERT_EQ(holder().childCount(), 3);
  EXPECT_EQ(holder().child(2)->name(), "Outfit1");
  frames(1);
  ASSERT_EQ(holder().childCount(), 2);
  EXPECT_EQ(holder().child(1)->name(), "Outfit1");
  EXPECT_EQ(on(p.lefthand), Names{"Bracelet2"});
  EXPECT_EQ(on(p.righthand), Names{"Bracelet2"});
}

TEST_F(Outfit, TwoChangesInOneFrameLeaveOnlyTheLastChoice) {
  game::Player& p = dressed();
  prefs().setInt("Selected", 2);
  p.ChangeCH();
  prefs().setInt("Selected", 1);
  p.ChangeCH();
  frames(1);
  ASSERT_EQ(holder().childCount(), 2);
  EXPECT_EQ(holder().child(1)->name(), "Outfit1");
}

TEST_F(Outfit, MissingHandBoneGetsNoBraceletAndIsLogged) {
  game::Player& p = dressed(false);
  EXPECT_EQ(on(p.lefthand), Names{"Bracelet0"});
  EXPECT_FALSE(p.righthand);
  EXPECT_EQ(logLinesContaining("has no hand bone at \"ROOT/TK/TK Pelvis"), 1);
}

TEST_F(Outfit, WithoutOutfitTemplatesTheRunnerKeepsItsModel) {
  game::Player& p = build();
  EXPECT_EQ(holder().childCount(), 2);
  EXPECT_EQ(holder().child(1)->name(), "Model");
  EXPECT_TRUE(p.player);
}

TEST_F(Outfit, SetUpBindsTheBodyAndTheHeight) {
  game::Player& p = build({}, placedAt({0, 4, 0}));
  EXPECT_EQ(p._rigidbody.get(), &body());
  EXPECT_EQ(p.height, 4.0f);
}

}  // namespace
