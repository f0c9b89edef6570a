// The side rays: wall runs along Building walls within 1, their end when the wall falls away,
// and the fog beside the course.
#include <gtest/gtest.h>

#include <vector>

#include "player_course.h"

namespace {

using platform::Vec3;
using test_support::addBoxAt;

class WallRun : public PlayerCourse {
 protected:
  struct Side {
    const char* what;
    Vec3 axis;
    bool game::Player::*running;
    int param;
    game::Player::Effect game::Player::*leaveEffect;
  };
  std::vector<Side> sides() {
    return {
        {"right", Vec3::right(), &game::Player::Right, ids().WallRunR, &game::Player::jumpright},
        {"left", Vec3::left(), &game::Player::Left, ids().WallRunL, &game::Player::jumpleft}};
  }
};

TEST_F(WallRun, BuildingWithinOneBeginsAWallRunOnThatSide) {
  for (const Side& s : sides()) {
    SCOPED_TRACE(s.what);
    game::Player& p = build([&](platform::Engine& e) {
      groundBelow(e);
      addBoxAt(e, "Building_side", s.axis, 0.5f);
    });
    p.Onetime = false;
    step();
    EXPECT_TRUE(p.*s.running) << s.what;
    EXPECT_TRUE(p.Onetime) << s.what;
    EXPECT_TRUE(p.JumpCheck) << s.what;
    EXPECT_FALSE(p.wallRunArmed) << s.what;
    EXPECT_TRUE(p.LeftRight) << s.what;
    EXPECT_TRUE(animBool(ids().OnAir)) << s.what;
    EXPECT_TRUE(animBool(s.param)) << s.what;
    // Pressed down by 20 x t and driven forward by Speed x t, on top of the run force.
    EXPECT_VEC_NEAR(body().velocity(), Vec3(0, -20 * kStep * kStep, 2 * kSpeed * kStep * kStep),
                    1e-6f);
  }
}

TEST_F(WallRun, RunningWallKeepsPushingButBeginsOnlyOnce) {
  // No ground, so no landing reopens the gate between the two steps.
  game::Player& p =
      build([](platform::Engine& e) { addBoxAt(e, "Building", Vec3::right(), 0.5f); });
  step();
  ASSERT_TRUE(p.Right);
  p.Onetime = false;  // a later move closed the gate; holding the wall does not reopen it
  body().setVelocity(Vec3::zero());
  step();
  EXPECT_TRUE(p.Right);
  EXPECT_FALSE(p.Onetime);
  EXPECT_VEC_NEAR(body().velocity(), Vec3(0, -20 * kStep * kStep, kSpeed * kStep * kStep), 1e-6f);
}

TEST_F(WallRun, WallsOnBothSidesStartOnlyTheRightWallRun) {
  game::Player& p = build([](platform::Engine& e) {
    groundBelow(e);
    addBoxAt(e, "Building", Vec3::right(), 0.5f);
    addBoxAt(e, "Building", Vec3::left(), 0.5f);
  });
  step();
  EXPECT_TRUE(p.Right);
  EXPECT_FALSE(p.Left);
  EXPECT_TRUE(animBool(ids().WallRunR));
  EXPECT_FALSE(animBool(ids().WallRunL));
  // The pushes of one wall run only.
  EXPECT_NEAR(body().velocity().y, -20 * kStep * kStep, 1e-6f);
}

TEST_F(WallRun, WallFallingAwayEndsTheRunWithAWallJump) {
  for (const Side& s : sides()) {
    SCOPED_TRACE(s.what);
    game::Player& p = build([&](platform::Engine& e) {
      groundBelow(e);
      addBoxAt(e, "Building", s.axis, 1.5f);
    });
    p.*s.running = true;
    p.LeftRight = true;
    p.wallRunArmed = false;
    p.Onetime = false;
    anim().setBool(s.param, true);
    step();
    EXPECT_FALSE(p.*s.running) << s.what;
    EXPECT_TRUE(p.Onetime) << s.what;
    EXPECT_TRUE(p.wallRunArmed) << s.what;
    EXPECT_FALSE(p.LeftRight) << s.what;
    EXPECT_FALSE(animBool(s.param)) << s.what;
    EXPECT_EQ(plays(p.*s.leaveEffect), 1) << s.what;
    // LeftRightJump: velocity reset, then up x t x Speed/2 and forward x t x Speed. The run
    // force of this step acts over the step, so the reset does not cancel it.
    EXPECT_VEC_NEAR(body().velocity(),
                    Vec3(0, kStep * kSpeed * 0.5f, kStep * kSpeed + kSpeed * kStep * kStep), 1e-5f);
  }
}

TEST_F(WallRun, NothingBesideEndsTheRunWithoutTheEffectOrTheGate) {
  for (const Side& s : sides()) {
    SCOPED_TRACE(s.what);
    game::Player& p = build([](platform::Engine& e) { groundBelow(e); });
    p.*s.running = true;
    p.LeftRight = true;
    p.wallRunArmed = false;
    p.Onetime = false;
    step();
    EXPECT_FALSE(p.*s.running) << s.what;
    EXPECT_TRUE(p.wallRunArmed) << s.what;
    EXPECT_FALSE(p.LeftRight) << s.what;
    EXPECT_FALSE(p.Onetime) << s.what;
    EXPECT_EQ(plays(p.*s.leaveEffect), 0) << s.what;
    EXPECT_VEC_NEAR(body().velocity(),
                    Vec3(0, kStep * kSpeed * 0.5f, kStep * kSpeed + kSpeed * kStep * kStep), 1e-5f);
  }
}

TEST_F(WallRun, WallExactlyOneBesideNeitherHoldsNorEndsTheRun) {
  game::Player& p = build([](platform::Engine& e) {
    groundBelow(e);
    addBoxAt(e, "Building", Vec3::right(), 1);
  });
  p.Right = true;
  p.LeftRight = true;
  p.wallRunArmed = false;
  step();
  EXPECT_TRUE(p.Right);
  EXPECT_TRUE(p.LeftRight);
  EXPECT_VEC_NEAR(body().velocity(), Vec3(0, 0, kSpeed * kStep * kStep), 1e-6f);
}

struct SideFogCase {
  const char* what;
  Vec3 axis;
  const char* parentName;  // null: the hit object has no parent
  float distance;
  bool respawns;
};

TEST_F(WallRun, SideFogIsAChildOfTheFarSidesGroupWithinOne) {
  const SideFogCase cases[] = {
      {"right ray, parent Left", Vec3::right(), "Left", 0.5f, true},
      {"left ray, parent Right", Vec3::left(), "Right", 0.5f, true},
      {"right ray, parent Left, exactly 1", Vec3::right(), "Left", 1, false},
      {"right ray, parent Right", Vec3::right(), "Right", 0.5f, false},
      {"left ray, parent Left", Vec3::left(), "Left", 0.5f, false},
      {"no parent", Vec3::right(), nullptr, 0.5f, false},
  };
  for (const auto& c : cases) {
    build([&](platform::Engine& e) {
      groundBelow(e);
      respawnPoint(e, {0, 5, -20});
      platform::SceneObject* parent = c.parentName ? &e.createObject(c.parentName) : nullptr;
      // Without a parent the object itself carries the far side's name.
      addBoxAt(e, parent ? "FogWall" : "Left", c.axis, c.distance, 0, 1, parent);
    });
    anim().setBool(ids().WallRunR, true);
    step();
    EXPECT_EQ(root().position().y > 4, c.respawns) << c.what;
    EXPECT_EQ(animBool(ids().WallRunR), !c.respawns) << c.what;
  }
}

}  // namespace
