// The ground ray: running on climbable ground, landing, running off an edge; the ledge test
// while airborne or gated; the fog below; and the descent assist of the late frame.
#include <gtest/gtest.h>

#include "player_course.h"

namespace {

using platform::Vec3;
using test_support::addBox;
using test_support::addBoxAt;

class GroundAndLedge : public PlayerCourse {};

TEST_F(GroundAndLedge, GroundedRunnerRunsWithTheRunForce) {
  game::Player& p = build([](platform::Engine& e) { groundBelow(e, 1.4f); });
  p.multiplier = 2;
  step();
  EXPECT_TRUE(p.Run->isPlaying());
  EXPECT_EQ(anim().triggerCount(ids().Jump), 0);
  // A force over one step: velocity changes by force x step / mass.
  EXPECT_VEC_NEAR(body().velocity(), Vec3(0, 0, kSpeed * 2 * kStep * kStep), 1e-6f);
}

struct LandingCase {
  bool wasclimb;
  int landPlays;
};

TEST_F(GroundAndLedge, LandingReopensTheGateAndShowsDustUnlessAfterAClimb) {
  for (const LandingCase c : {LandingCase{false, 1}, LandingCase{true, 0}}) {
    game::Player& p = build([](platform::Engine& e) { groundBelow(e); });
    p.JumpCheck = true;
    p.Onetime = false;
    p.wasclimb = c.wasclimb;
    anim().setBool(ids().OnAir, true);
    step();
    EXPECT_TRUE(p.Onetime) << "wasclimb " << c.wasclimb;
    EXPECT_FALSE(p.JumpCheck);
    EXPECT_FALSE(animBool(ids().OnAir));
    EXPECT_EQ(plays(p.land), c.landPlays) << "wasclimb " << c.wasclimb;
  }
}

TEST_F(GroundAndLedge, RunOffAnEdgeJumps) {
  // Climbable ground too far below (1.5 is not within reach), nothing else around.
  game::Player& p = build([](platform::Engine& e) { groundBelow(e, 1.5f); });
  p.Run->play();
  p.JumpCheckForward = true;
  step();
  EXPECT_FALSE(p.wasclimb);
  EXPECT_FALSE(p.JumpCheckForward);
  EXPECT_EQ(plays(p.jump), 1);
  EXPECT_EQ(plays(p.speedlines), 1);
  EXPECT_FALSE(p.Run->isPlaying());
  EXPECT_EQ(anim().triggerCount(ids().Jump), 1);
  EXPECT_TRUE(animBool(ids().OnAir));
  EXPECT_FALSE(p.Onetime);
}

TEST_F(GroundAndLedge, RunOffWhileTakeOffDustPlaysKeepsTheRunDust) {
  game::Player& p = build([](platform::Engine& e) { groundBelow(e, 0.6f, "Road"); });
  p.jump->loop = true;
  p.jump->play();
  p.Run->play();
  step();
  EXPECT_TRUE(p.Run->isPlaying());
  EXPECT_EQ(plays(p.speedlines), 0);
  EXPECT_EQ(anim().triggerCount(ids().Jump), 1);
}

TEST_F(GroundAndLedge, MissingFloorWhileNotReadyLeadsToTheLedgeTestNotARunOff) {
  struct NotReady {
    const char* what;
    void (*set)(game::Player&, platform::Animator&);
  };
  const NotReady cases[] = {
      {"climbing", [](game::Player& p, platform::Animator&) { p.ClimbCheck = true; }},
      {"gate closed", [](game::Player& p, platform::Animator&) { p.Onetime = false; }},
      {"pausing", [](game::Player& p, platform::Animator&) { p.timeCheck = true; }},
      {"airborne", [](game::Player&,
                      platform::Animator& a) { a.setBool(game::AnimParams::get().OnAir, true); }},
  };
  for (const auto& c : cases) {
    game::Player& p = build([](platform::Engine& e) { groundBelow(e, 3); });
    c.set(p, anim());
    p.JumpCheckForward = true;
    step();
    EXPECT_TRUE(p.JumpCheckForward) << c.what;  // only a run-off clears it
    EXPECT_EQ(plays(p.jump), 0) << c.what;
  }
}

TEST_F(GroundAndLedge, LedgeJustAheadIsSteppedOnto) {
  build([](platform::Engine& e) {
    groundBelow(e, 3);
    // A roof edge under the point one ahead, its top 0.5 below it, starting beyond the runner.
    addBox(e, "Building", {0, -1, 1.5f}, {1, 1, 1.5f});
  });
  anim().setBool(ids().OnAir, true);
  step();
  // Moved 0.02 along world z, then forces up 200 x t and forward 400 x t over the step.
  const Vec3 v = body().velocity();
  EXPECT_NEAR(v.y, 200 * kStep * kStep, 1e-5f);
  EXPECT_NEAR(v.z, 400 * kStep * kStep, 1e-5f);
  EXPECT_NEAR(root().position().z, 0.02f + v.z * kStep, 1e-4f);
}

TEST_F(GroundAndLedge, LedgeNeedsTheGateOpenAndTheRunnerAirborneAndTheEdgeWithinOne) {
  struct LedgeCase {
    bool onetime;
    bool onAir;
    float edgeBelow;
    bool steps;
  };
  const LedgeCase cases[] = {{true, true, 0.5f, true},
                             {false, true, 0.5f, false},
                             {true, false, 0.5f, false},  // routed by timeCheck instead
                             {true, true, 1.0f, false}};
  for (const auto& c : cases) {
    game::Player& p = build([&](platform::Engine& e) {
      groundBelow(e, 3);
      addBox(e, "Building", {0, -c.edgeBelow - 0.5f, 1.5f}, {1, 1, 1.5f});
    });
    p.Onetime = c.onetime;
    p.timeCheck = !c.onAir;
    anim().setBool(ids().OnAir, c.onAir);
    step();
    EXPECT_EQ(body().velocity().z > 0, c.steps)
        << "Onetime " << c.onetime << " On Air " << c.onAir << " edge " << c.edgeBelow;
  }
}

struct FogCase {
  const char* what;
  bool onetime;
  float fogLength;  // along z from the runner's line
  bool respawns;
};

TEST_F(GroundAndLedge, FogBelowIsTestedOnTheLastDownwardHit) {
  const FogCase cases[] = {
      // Ready: the runner runs off the fog, then the ground ray's hit is tested.
      {"run-off over fog", true, 1, true},
      // Gated: the ledge ray is cast; when it finds the fog too, that hit is tested...
      {"ledge ray on fog", false, 4, true},
      // ...and when it finds nothing, no fog test is made in this step.
      {"ledge ray finds nothing", false, 1, false},
  };
  for (const auto& c : cases) {
    game::Player& p = build([&](platform::Engine& e) {
      addBox(e, "VerticalFog", {0, -1.5f, c.fogLength / 2 - 0.5f}, {1, 1, c.fogLength});
      respawnPoint(e, {0, 5, -20});
    });
    p.Onetime = c.onetime;
    step();
    EXPECT_EQ(root().position().y > 4, c.respawns) << c.what;
  }
}

TEST_F(GroundAndLedge, FogBeyondReachIsNoFall) {
  build([](platform::Engine& e) {
    groundBelow(e, 1.5f, "VerticalFog");
    respawnPoint(e, {0, 5, -20});
  });
  step();
  EXPECT_LT(root().position().y, 1);
}

TEST_F(GroundAndLedge, NothingBelowJumpsAndMakesNoFogTestButTheStepGoesOn) {
  game::Player& p = build([](platform::Engine& e) { respawnPoint(e, {0, 5, -20}); });
  p.timeCheck = true;
  step();
  EXPECT_EQ(anim().triggerCount(ids().Jump), 1);
  EXPECT_LT(root().position().y, 1);
  EXPECT_FLOAT_EQ(p.timecheckCount, kStep);
}

// --- Descent assist ------------------------------------------------------------------------

struct DescentCase {
  const char* what;
  float heightBefore;  // the runner is at y 0
  bool onAir;
  bool left;
  bool right;
  bool pulled;
};

TEST_F(GroundAndLedge, DescentAssistOnlyWhileFallingAirborneAndNotWallRunning) {
  const DescentCase cases[] = {
      {"falling in the air", 0.5f, true, false, false, true},
      {"level", 0, true, false, false, false},
      {"rising", -0.5f, true, false, false, false},
      {"not airborne", 0.5f, false, false, false, false},
      {"left wall run", 0.5f, true, true, false, false},
      {"right wall run", 0.5f, true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game::Player& p = build();
    // The late frame alone, called as the engine calls it; t is the last frame's duration.
    anim().setBool(ids().OnAir, c.onAir);
    p.Left = c.left;
    p.Right = c.right;
    p.height = c.heightBefore;
    body().setVelocity(Vec3::zero());
    p.lateUpdate();
    const float t = engine().time().deltaTime();
    const Vec3 expected = c.pulled ? Vec3(0, -25 * t, 20 * t) : Vec3::zero();
    EXPECT_VEC_NEAR(body().velocity(), expected, 1e-6f);
    EXPECT_EQ(p.height, 0.0f) << c.what << ": refreshed whether pulled or not";
  }
}

TEST_F(GroundAndLedge, HeightFollowsTheRunnerEveryLateFrame) {
  game::Player& p = build([](platform::Engine& e) { groundBelow(e, 3); }, falling());
  frames(10);
  EXPECT_LT(root().position().y, 0);
  EXPECT_EQ(p.height, root().position().y);
}

}  // namespace
