// A whole climb with gravity: up a wall the rival meets closer than 0.6, over the top, and the
// pause after it.
#include "rivals/rival_rig.h"

namespace rivals_test {
namespace {

using platform::Vec3;

constexpr Vec3 kAt{0, 1, 0};

using Climb = RivalTest;

TEST_F(Climb, ClimbsToTheTopThenPausesOneSecondBeforeTheNextMove) {
  constexpr float kWallTop = 3;
  Rival r;
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt, 10, /*gravity=*/true);
    makeRoof(e, kAt);
    makeBox(e, "Building_Wall", {0, kWallTop / 2, 0.55f + 0.5f}, {4, kWallTop, 1});
    // A taller building further on: over the top, the climb-top ray still hits, but beyond 1.
    makeBox(e, "Building_Next", {0, 5, 8.5f}, {4, 10, 1});
  });
  engine().frame();
  r.enemy->Onetime = false;  // as after a jump: only the end of the pause re-arms it here
  step();
  ASSERT_TRUE(r.enemy->ClimbCheck);
  EXPECT_TRUE(r.animator->getBool("Climb"));

  int steps = 0;
  while (r.enemy->ClimbCheck && steps < 200) {
    step();
    ++steps;
  }
  ASSERT_FALSE(r.enemy->ClimbCheck) << "never reached the top";
  EXPECT_GT(r.root->position().y - 0.1f, kWallTop);
  EXPECT_TRUE(r.enemy->timeCheck);
  EXPECT_FALSE(r.animator->getBool("Climb"));
  EXPECT_FALSE(r.onAir());
  EXPECT_GT(r.body->velocity().z, 0);  // thrown forward over the edge
  EXPECT_FALSE(r.enemy->Onetime);

  steps = 0;
  while (r.enemy->timeCheck && steps < 60) {
    step();
    ++steps;
  }
  EXPECT_GE(steps, 49);
  EXPECT_LE(steps, 51);
  EXPECT_TRUE(r.enemy->Onetime);
  EXPECT_EQ(r.jumps(), 0);
}

}  // namespace
}  // namespace rivals_test
