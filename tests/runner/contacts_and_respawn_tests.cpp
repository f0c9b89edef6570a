// What the runner does when it touches things: leaving a grille, passing a billboard, entering
// the finish line; and the fall into fog with its respawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/describe.h"
#include "player_course.h"
#include "runner/race_link.h"

namespace {

using platform::Vec3;
using test_support::addBox;

// Stands in for the race controller: the runner reaches it through RaceLink only.
class GameManager : public game::RaceLink {
  ROOFTOP_COMPONENT(GameManager)
 public:
  // A count rather than a flag, so that tests can tell one call from several and see which
  // controller received it.
  int completed = 0;
  void CompleteStage() override { ++completed; }
};
ROOFTOP_DEFINE_COMPONENT(GameManager)
void GameManager::describe(platform::Describe<GameManager>& d) {
  d.method("CompleteStage", &GameManager::CompleteStage);
}

class ContactsAndRespawn : public PlayerCourse {
 protected:
  // The runner switched off once started: reports of contacts and triggers still reach it.
  game::Player& idle(const std::function<void(platform::Engine&)>& course = {},
                     test_support::RunnerRigOptions options = {}) {
    game::Player& p = build(course, options);
    // With its own step off, the runner neither runs nor casts rays, so what a test sees comes
    // from the contact, the trigger or the direct FogCollide call.
    p.setEnabled(false);
    return p;
  }
  // Adds to the scene that exists now, so the tests call it after idle has built the course. With
  // active false the object is there but switched off.
  GameManager& gameManager(bool active = true) {
    auto& o = engine().createObject("GameManager");
    auto& gm = o.addComponent<GameManager>();
    o.setActive(active);
    return gm;
  }
  // Counts lines, not occurrences: a line holding the text twice counts once.
  int logLinesContaining(const std::string& text) {
    const auto& lines = engine().log().lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos;
    }));
  }
};

struct ContactCase {
  const char* name;
  bool jumps;
};

TEST_F(ContactsAndRespawn, LeavingAGrilleThrowsTheRunnerIntoAJumpEvenWithTheGateClosed) {
  // The grille is recognised whatever the case of its letters and with more text after the word;
  // "Roof" shows that leaving an ordinary surface does nothing.
  const ContactCase cases[] = {{"grilling", true}, {"GRILLING_long", true}, {"Roof", false}};
  for (const auto& c : cases) {
    game::Player& p = idle(
        [&](platform::Engine& e) {
          addBox(e, c.name, {0, -1, 0}, {4, 1, 4});
        },
        falling());
    step(20);  // settle onto it: the contact is made
    // A plain jump needs an open gate, so a jump from here on shows that leaving the grille opened
    // it first.
    p.Onetime = false;
    root().setPosition({0, 3, 0});  // lift it off: the contact ends in the next step
    step();
    EXPECT_EQ(anim().triggerCount(ids().Jump), c.jumps ? 1 : 0) << c.name;
    if (!c.jumps) continue;
    EXPECT_FALSE(p.Onetime) << c.name;  // set by the contact, then closed by the jump
    EXPECT_TRUE(p.JumpCheck) << c.name;
    EXPECT_TRUE(animBool(ids().OnAir)) << c.name;
    EXPECT_TRUE(p.isInvoking("OneTimeTrue")) << c.name;
    // The jump resets the velocity and pushes; the grille's own push is forward only.
    const Vec3 v = body().velocity();
    // The height speed is the jump's impulse alone, because the reset drops whatever speed the
    // runner had before it.
    EXPECT_NEAR(v.y, kStep * (kSpeed / 3.5f), 1e-5f) << c.name;
    // Only a lower bound: the jump gives half of Speed times the step time, and the grille's
    // forward push comes on top.
    EXPECT_GE(v.z, kSpeed * 0.5f * kStep - 1e-5f) << c.name;
  }
}

// The object's name and layer and the state of the gate before entry, followed by the two effects
// expected, which do not depend on each other.
struct TriggerCase {
  const char* name;
  int layer;
  bool onetime;
  bool speedsUp;
  bool completes;
};

TEST_F(ContactsAndRespawn, BillboardSpeedsUpAndTheFinishLayerCompletesTheStage) {
  // The speed-up needs the billboard name and an open gate; the finish needs layer 14 alone,
  // whatever the name or gate. A billboard on layer 14 therefore does both, or only the finish
  // when the gate is closed. The capital in "Billboard_mesh" is enough to miss, unlike with the
  // grille names.
  const TriggerCase cases[] = {
      {"billboard_mesh", 0, true, true, false}, {"billboard_mesh", 0, false, false, false},
      {"billboard_mesh", 14, true, true, true}, {"billboard_mesh", 14, false, false, true},
      {"FinishLine", 14, false, false, true},   {"Billboard_mesh", 0, true, false, false},
  };
  for (const auto& c : cases) {
    game::Player& p = idle([&](platform::Engine& e) {
      addBox(e, c.name, {0, 0, 10}, {4, 4, 1}, c.layer, nullptr, true);
    });
    GameManager& gm = gameManager();
    p.Onetime = c.onetime;
    // The trigger stands 10 ahead of the start, so the runner is put inside it and the following
    // steps report the entry.
    root().setPosition({0, 0, 10});
    step(2);
    const auto what = ::testing::Message()
                      << c.name << " layer " << c.layer << " Onetime " << c.onetime;
    EXPECT_EQ(p.MoveSpeed, c.speedsUp ? 2.0f : 1.0f) << what;
    EXPECT_EQ(plays(p.Speedup), c.speedsUp ? 1 : 0) << what;
    // The speed-up uses up the gate. It stays open only where it was open and nothing was sped up,
    // as with "Billboard_mesh".
    EXPECT_EQ(p.Onetime, c.onetime && !c.speedsUp) << what;
    EXPECT_EQ(gm.completed, c.completes ? 1 : 0) << what;
  }
}

TEST_F(ContactsAndRespawn, FinishLineCallsTheFirstActiveRaceController) {
  idle([](platform::Engine& e) { addBox(e, "END", {0, 0, 10}, {4, 4, 1}, 14, nullptr, true); });
  // The inactive controller is made first, so taking simply the first one would pick it. The
  // third, active as well, shows that the search stops at one.
  GameManager& hidden = gameManager(false);
  GameManager& shown = gameManager();
  GameManager& second = gameManager();
  root().setPosition({0, 0, 10});
  step(2);
  EXPECT_EQ(hidden.completed, 0);
  EXPECT_EQ(shown.completed, 1);
  EXPECT_EQ(second.completed, 0);
}

TEST_F(ContactsAndRespawn, FinishLineWithoutARaceControllerIsLoggedOnce) {
  idle([](platform::Engine& e) {
    addBox(e, "END", {0, 0, 10}, {4, 4, 1}, 14, nullptr, true);
    addBox(e, "END", {0, 0, 20}, {4, 4, 1}, 14, nullptr, true);
  });
  root().setPosition({0, 0, 10});
  step(2);
  // Moving from the trigger at 10 to the one at 20 makes a second, separate entry, which must not
  // add another log line.
  root().setPosition({0, 0, 20});
  step(2);
  EXPECT_EQ(logLinesContaining("no GameManager"), 1);
}

// --- Fog and respawn -------------------------------------------------------------------------

TEST_F(ContactsAndRespawn, RespawnGoesToTheNearestPointOfAnyRespawnGroup) {
  // From the origin the points lie 5, 4 and 3 away, so the nearest is in the second group and the
  // search has to compare across groups. The untagged object is only 1 away and must be passed
  // over.
  game::Player& p = idle([](platform::Engine& e) {
    respawnPoint(e, {0, 0, 5}, "A");
    respawnPoint(e, {0, 0, 4}, "A");
    respawnPoint(e, {0, 3, 0}, "B");
    e.createObject("NotTagged").setPosition({0, 0, 1});
  });
  p.FogCollide();
  EXPECT_EQ(root().position(), Vec3(0, 3, 0));
  EXPECT_EQ(p.Spawns.size(), 3u);
  EXPECT_EQ(p.SpawnPositions.size(), 3u);
}

TEST_F(ContactsAndRespawn, EqualRespawnDistancesGoToThePointGatheredFirst) {
  struct Layout {
    const char* what;
    Vec3 first;
    const char* firstGroup;
    Vec3 second;
    const char* secondGroup;
  };
  // Both points of each layout are 3 away, once in separate groups and once within one, so
  // gathering order alone decides. Replacing the best point on an equal distance would pick the
  // second.
  const Layout layouts[] = {
      {"two groups", {3, 0, 0}, "A", {-3, 0, 0}, "B"},
      {"one group", {0, 0, 3}, "A", {0, 0, -3}, "A"},
  };
  for (const auto& l : layouts) {
    game::Player& p = idle([&](platform::Engine& e) {
      respawnPoint(e, l.first, l.firstGroup);
      respawnPoint(e, l.second, l.secondGroup);
    });
    p.FogCollide();
    EXPECT_EQ(root().position(), l.first) << l.what;
  }
}

TEST_F(ContactsAndRespawn, RespawnPointsAreGatheredAfreshOnEveryFall) {
  game::Player& p = idle([](platform::Engine& e) { respawnPoint(e, {0, 0, 50}); });
  p.FogCollide();
  EXPECT_EQ(root().position(), Vec3(0, 0, 50));
  // Added between the falls: seen from 60, the old point is 10 away and this one 8, so a list kept
  // from the first fall would send the runner to 50.
  respawnPoint(engine(), {0, 0, 52});
  root().setPosition({0, 0, 60});
  p.FogCollide();
  EXPECT_EQ(root().position(), Vec3(0, 0, 52));
  // Two and not three: the entry from the first fall is dropped before gathering begins again.
  EXPECT_EQ(p.Spawns.size(), 2u);
  EXPECT_EQ(p.distance.size(), 2u);
  // The smallest distance, 8, stands at the front, ahead of the 10.
  EXPECT_FLOAT_EQ(p.distance.front(), 8);
}

TEST_F(ContactsAndRespawn, RespawnKeepsVelocityFlagsAndSpeedAndClearsOnlyTheWallRunBools) {
  game::Player& p = idle([](platform::Engine& e) { respawnPoint(e, {0, 2, 30}); });
  // These values are set away from a fresh runner's state, so a respawn that reset the runner
  // would show up below.
  p.Onetime = false;
  p.JumpCheck = true;
  p.Left = true;
  p.LeftRight = true;
  p.MoveSpeed = 3;
  body().setVelocity({1, 2, 3});
  // All four are set beforehand, so the checks can tell the two that are cleared from the two that
  // must stay.
  for (int id : {ids().OnAir, ids().Climb, ids().WallRunL, ids().WallRunR})
    anim().setBool(id, true);
  p.FogCollide();
  EXPECT_EQ(root().position(), Vec3(0, 2, 30));
  EXPECT_EQ(body().velocity(), Vec3(1, 2, 3));
  EXPECT_FALSE(p.Onetime);
  EXPECT_TRUE(p.JumpCheck);
  EXPECT_TRUE(p.Left);
  EXPECT_TRUE(p.LeftRight);
  EXPECT_EQ(p.MoveSpeed, 3.0f);
  EXPECT_TRUE(animBool(ids().OnAir));
  EXPECT_TRUE(animBool(ids().Climb));
  EXPECT_FALSE(animBool(ids().WallRunL));
  EXPECT_FALSE(animBool(ids().WallRunR));
}

TEST_F(ContactsAndRespawn, AFallFromAGrilleThrowsNoJumpAtTheRespawnPoint) {
  // Running on a grille, the runner meets side fog; its step puts it on the respawn point, which
  // ends the contact with the grille. It has not left the grille running: no jump there.
  build(
      [](platform::Engine& e) {
        // Its top lies at -1.4 + 0.5 = -0.9, and it reaches 20 ahead, so the runner is still on it
        // after the settling steps. The roof at the respawn point has its top at the same height.
        addBox(e, "grilling", {0, -1.4f, 0}, {4, 1, 40});
        addBox(e, "Building", {0, -1.4f, 100}, {4, 1, 40});  // under the respawn point
        respawnPoint(e, {0, -0.35f, 100});
      },
      falling());
  step(20);  // settled and running on the grille: the contact is made
  ASSERT_EQ(anim().triggerCount(ids().Jump), 0);
  auto& fogSide = engine().createObject("Left");
  // Placed relative to where the runner is by now. The centre is 0.8 to the side and the box 0.4
  // wide, so its near face is 0.6 from the runner's centre.
  addBox(engine(), "Fog", root().position() + Vec3{0.8f, 0, 0}, {0.4f, 2, 4}, 0, &fogSide);
  step();
  // Confirms that the respawn took place; without it, the absence of a jump below would prove
  // nothing. The runner may move a little within the step, hence the tolerance of 1.
  ASSERT_NEAR(root().position().z, 100, 1);
  EXPECT_EQ(anim().triggerCount(ids().Jump), 0);
  EXPECT_LT(body().velocity().y, 0.5f);
}

TEST_F(ContactsAndRespawn, FogWithoutRespawnPointsLeavesTheRunnerWhereItIsAndSaysSoOnce) {
  game::Player& p =
      idle([](platform::Engine& e) { e.createObject("EmptyGroup").setTag("Respawn"); });
  root().setPosition({1, 2, 3});
  anim().setBool(ids().WallRunR, true);
  // Called twice to show that the message is logged once and not on every fall.
  p.FogCollide();
  p.FogCollide();
  EXPECT_EQ(root().position(), Vec3(1, 2, 3));
  // The wall-run animation ends even though the runner is not moved.
  EXPECT_FALSE(animBool(ids().WallRunR));
  EXPECT_TRUE(p.Spawns.empty());
  EXPECT_EQ(logLinesContaining("no \"Respawn\"-tagged object has children"), 1);
}

}  // namespace
