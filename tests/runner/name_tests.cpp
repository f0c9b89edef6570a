// How the runner tells course pieces apart by name: climbable prefixes in any letter case, and
// exact names for everything else.
#include <gtest/gtest.h>

#include "player_course.h"

namespace {

using platform::Vec3;
using test_support::addBoxAt;

// Tests call the name checks directly on loose objects, or place a named piece on the course and
// watch how the runner reacts to it.
class NameTests : public PlayerCourse {};

struct ClimbableCase {
  const char* name;
  bool climbable;
};

TEST_F(NameTests, ClimbablePrefixesMatchInAnyLetterCase) {
  // The false cases sit at the edges: "Buildin" is one letter short, "A Building" has the prefix
  // but not at the start, "SC_Prop_Roof" is only part of the longer prefix, and an empty name
  // matches nothing.
  const ClimbableCase cases[] = {
      {"Building", true},
      {"bUiLdInG7", true},
      {"BUILDING_roof", true},
      {"grilling (3)", true},
      {"GRILLING", true},
      {"sc_prop_construction_12", true},
      {"SC_Prop_Roof_Entrance", true},
      {"Buildin", false},
      {"A Building", false},
      {"SC_Prop_Roof", false},
      {"", false},
  };
  game::Player& p = build();
  for (const auto& c : cases) {
    platform::SceneObject& o = engine().createObject(c.name);
    EXPECT_EQ(p.NameContains(o), c.climbable) << '"' << c.name << '"';
  }
}

TEST_F(NameTests, PrefixTestIgnoresCaseButNotPosition) {
  game::Player& p = build();
  // NameContain tests the one prefix it is given, while NameContains above tries every climbable
  // one.
  EXPECT_TRUE(p.NameContain("Building", engine().createObject("bUiLdInG7")));
  EXPECT_TRUE(p.NameContain("grilling", engine().createObject("Grilling_Long")));
  EXPECT_FALSE(p.NameContain("grilling", engine().createObject("old grilling")));
}

TEST_F(NameTests, MixedCaseBuildingAheadIsJumpedAt) {
  game::Player& p = build([](platform::Engine& e) {
    groundBelow(e);
    // At 2 ahead the wall is inside the forward jump's range of 1 to 3, so only the name could
    // prevent the jump.
    addBoxAt(e, "bUiLdInG7", Vec3::forward(), 2);
  });
  step();
  EXPECT_TRUE(p.JumpCheckForward);
  EXPECT_EQ(anim().triggerCount(ids().Jump), 1);
}

struct SlideNameCase {
  const char* name;
  bool slides;
};

TEST_F(NameTests, SlidePiecesMustBeNamedExactly) {
  // Unlike climbable prefixes, these names must match in full and in letter case: a trailing space
  // or an unlisted number is enough to fail.
  const SlideNameCase cases[] = {
      {"Slide", true},   {"SliderBoost", true}, {"SliderBoost 1", true},  {"SliderBoost 2", true},
      {"Slide ", false}, {"slide", false},      {"SliderBoost 3", false}, {"SLIDE", false},
  };
  for (const auto& c : cases) {
    // Built anew for each case, since the trigger count and the boost level would otherwise carry
    // over.
    game::Player& p = build([&](platform::Engine& e) {
      groundBelow(e);
      addBoxAt(e, c.name, Vec3::forward(), 3, game::kSlideLayer);
    });
    step();
    EXPECT_EQ(anim().triggerCount(ids().JumpOver), c.slides ? 1 : 0) << '"' << c.name << '"';
    // Sliding also speeds the runner up, from 1 to the lowest boost level of 2.
    EXPECT_EQ(p.MoveSpeed, c.slides ? 2.0f : 1.0f) << '"' << c.name << '"';
  }
}

}  // namespace
