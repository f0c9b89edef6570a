// What the rival touches rather than sees: the end of a grille contact throws it into a jump; a
// billboard speeds it up; the finish line counts it and removes its component.
#include <string>

#include "race/game_manager.h"
#include "rivals/rival_rig.h"

namespace rivals_test {
namespace {

using platform::Vec3;

constexpr Vec3 kAt{0, 1, 0};
constexpr float kStep = platform::Time::kFixedDeltaTime;

struct ContactCase {
  const char* name;
  bool jumps;
};

class ContactEnd : public RivalTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactEnd, LeavingAGrilleAlwaysJumpsOtherContactsAreIgnored) {
  Rival r;
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt, 10, /*gravity=*/true);
    makeRoof(e, kAt, GetParam().name);  // the rival settles onto it
  });
  engine().frame();
  r.enemy->Onetime = false;  // not ready, so nothing else makes it jump
  step(15);
  ASSERT_EQ(r.jumps(), 0);
  const float vz = r.body->velocity().z;
  r.root->setPosition({kAt.x, kAt.y + 4, kAt.z});  // off the piece: the contact ends
  step();
  if (GetParam().jumps) {
    EXPECT_EQ(r.jumps(), 1);
    EXPECT_FALSE(r.enemy->Onetime);
    EXPECT_TRUE(r.enemy->JumpCheck);
    EXPECT_TRUE(r.onAir());
    EXPECT_NEAR(r.body->velocity().z - vz, 10 * 0.5f * kStep, 1e-3);  // forward push first
  } else {
    EXPECT_EQ(r.jumps(), 0);
    EXPECT_FALSE(r.enemy->Onetime);
    EXPECT_FALSE(r.enemy->JumpCheck);
  }
}

INSTANTIATE_TEST_SUITE_P(Pieces, ContactEnd,
                         ::testing::Values(ContactCase{"grilling", true},
                                           ContactCase{"GRILLING_Fence 2", true},
                                           ContactCase{"Building_Roof", false},
                                           ContactCase{"grill", false}));

struct TriggerCase {
  const char* name;
  int layer;
  bool ready;
  bool speedsUp;
  bool finishes;
};

class TriggerEntry : public RivalTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerEntry, BillboardNeedsReadinessFinishLineCountsOnTheSameEntry) {
  const TriggerCase& c = GetParam();
  Rival r;
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeRoof(e, kAt);
    makeBox(e, c.name, {0, kAt.y, 3}, {4, 4, 2}, c.layer, /*trigger=*/true);
  });
  engine().frame();
  r.enemy->Onetime = c.ready;
  r.body->setVelocity({0, 0, 20});
  const platform::Ref<game::Enemy> enemy(r.enemy);
  step(15);  // through the volume and out again
  // The animated model outlives a finished rival's component and shows the speed-up.
  EXPECT_EQ(r.animator->getFloat("Move"), c.speedsUp ? 1.05f : 0.0f);
  if (enemy) {
    EXPECT_FLOAT_EQ(enemy->MoveSpeed, c.speedsUp ? 1.05f : 1.0f);
  }
  EXPECT_EQ(enemy.live(), !c.finishes);
  EXPECT_EQ(game::GameManager::PositionsLost, c.finishes ? 1 : 0);
  EXPECT_EQ(engine().findObjectsOfType<game::Enemy>().size(), c.finishes ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Volumes, TriggerEntry,
                         ::testing::Values(TriggerCase{"billboard_mesh", 0, true, true, false},
                                           TriggerCase{"billboard_mesh", 0, false, false, false},
                                           TriggerCase{"billboard_mesh", 14, false, false, true},
                                           TriggerCase{"billboard_mesh", 14, true, true, true},
                                           TriggerCase{"Billboard_mesh", 0, true, false, false},
                                           TriggerCase{"END", 14, true, false, true}));

using FinishLine = RivalTest;

TEST_F(FinishLine, AFinishedRivalIsCountedOnceAndStopsWithBodyAndModelInPlace) {
  Rival r;
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeRoof(e, kAt);
    // Two overlapping volumes of the finish line, entered in the same step.
    makeBox(e, "END", {0, kAt.y, 3}, {4, 4, 2}, 14, true);
    makeBox(e, "Finish", {0, kAt.y, 3}, {4, 4, 2}, 14, true);
  });
  step();
  ASSERT_EQ(engine().findObjectsOfType<game::Enemy>().size(), 1u);
  r.body->setVelocity({0, 0, 20});
  while (game::GameManager::PositionsLost == 0 && probe_->steps < 20) step();
  EXPECT_EQ(game::GameManager::PositionsLost, 1);
  engine().frame();  // the frame in which it finished has ended
  EXPECT_TRUE(engine().findObjectsOfType<game::Enemy>().empty());
  EXPECT_EQ(r.root->getComponent<game::Enemy>(), nullptr);
  ASSERT_EQ(r.root->getComponent<platform::RigidBody>(), r.body);
  EXPECT_EQ(r.holder->child(1), r.model);
  // No more steps: nothing pushes it any more (no run force, no jumps) and nothing counts again.
  const Vec3 v = r.body->velocity();
  const int jumps = r.jumps();
  step(20);
  EXPECT_EQ(r.body->velocity(), v);
  EXPECT_EQ(r.jumps(), jumps);
  EXPECT_EQ(game::GameManager::PositionsLost, 1);
}

}  // namespace
}  // namespace rivals_test
