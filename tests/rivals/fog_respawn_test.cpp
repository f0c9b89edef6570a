// Falling into fog: the rival is put on the nearest child of "Spawns" and keeps its velocity,
// flags and animation (a wall run the fall cut short ends, without the jump off the wall, and the
// grille it fell from throws no jump at the respawn point).
// Without any respawn point it stays where it is and says so once.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "rivals/rival_rig.h"

namespace rivals_test {
namespace {

using platform::Vec3;

constexpr Vec3 kAt{0, 1, 0};

// Fog 1 below the rival, `length` long along z around it.
void makeFog(platform::Engine& e, float length = 10) {
  makeBox(e, "VerticalFog", {kAt.x, kAt.y - 1.5f, kAt.z}, {4, 1, length});
}

platform::SceneObject& makeSpawns(platform::Engine& e, const std::vector<Vec3>& points) {
  auto& spawns = e.createObject("Spawns");
  for (size_t i = 0; i < points.size(); ++i)
    e.createObject("Spawn" + std::to_string(i), &spawns).setPosition(points[i]);
  return spawns;
}

class FogRespawn : public RivalTest {
 protected:
  // The rival's position right after its step of the next physics step.
  Vec3 positionAfterStep() {
    Vec3 p;
    inNextStep([&] { p = r.root->position(); });
    return p;
  }
  Rival r;
};

TEST_F(FogRespawn, PutsTheRivalOnTheNearestChildOfSpawns) {
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeFog(e);
    makeSpawns(e, {{0, 5, 30}, {0, 5, 10}, {0, 5, -20}});
  });
  EXPECT_EQ(positionAfterStep(), (Vec3{0, 5, 10}));
}

TEST_F(FogRespawn, EqualDistancesGoToTheEarliestChild) {
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeFog(e);
    makeSpawns(e, {{0, 1, 40}, {3, 1, 0}, {-3, 1, 0}, {0, 1, 3}});
  });
  EXPECT_EQ(positionAfterStep(), (Vec3{3, 1, 0}));
  EXPECT_EQ(r.enemy->SpawnPositions.size(), 4u);
}

TEST_F(FogRespawn, KeepsVelocityFlagsAndWallRunAnimation) {
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeFog(e);
    makeSpawns(e, {{0, 5, 10}});
  });
  engine().frame();
  // Not ready: the ledge ray is cast and meets the fog too, so the fog test still runs.
  r.enemy->Onetime = false;
  r.enemy->JumpCheck = true;
  r.animator->setBool("Wall Run R", true);
  r.body->setVelocity({0, 0, 7});
  EXPECT_EQ(positionAfterStep(), (Vec3{0, 5, 10}));
  step();
  const Vec3 v = r.body->velocity();
  EXPECT_FLOAT_EQ(v.z, 7);
  EXPECT_GT(r.root->position().z, 10);  // still running at the new place
  EXPECT_FALSE(r.enemy->Onetime);
  EXPECT_TRUE(r.enemy->JumpCheck);
  EXPECT_TRUE(r.animator->getBool("Wall Run R"));
}

TEST_F(FogRespawn, AWallRunCutShortByTheFallEndsWithoutAJumpOffTheWall) {
  // Fell into fog while running along the right wall; no wall at the respawn point. Without the
  // end of the run at the respawn, the side ray of the same step finds no wall and the jump off
  // its end throws the rival up by Speed x multiplier x step.
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt, 650);
    makeFog(e);
    makeSpawns(e, {{0, 5, 10}});
  });
  engine().frame();
  r.enemy->Onetime = false;  // in the air since the wall run began: no jump of its own
  r.enemy->Right = true;
  r.enemy->LeftRight = true;
  r.enemy->wallRunArmed = false;
  r.enemy->multiplier = 3;
  r.animator->setBool("Wall Run R", true);
  r.body->setVelocity({0, -4, 7});
  EXPECT_EQ(positionAfterStep(), (Vec3{0, 5, 10}));
  step();
  EXPECT_LE(r.body->velocity().y, -4);
  EXPECT_FLOAT_EQ(r.body->velocity().z, 7);
  EXPECT_FALSE(r.enemy->Right);
  EXPECT_FALSE(r.enemy->LeftRight);
  EXPECT_TRUE(r.enemy->wallRunArmed);  // the next wall within reach starts a new run
  EXPECT_FALSE(r.animator->getBool("Wall Run R"));
}

TEST_F(FogRespawn, AFallFromAGrilleThrowsNoJumpAtTheRespawnPointButTheNextGrilleDoes) {
  // The respawn ends the contact with the grille the rival fell from, but the rival has not left
  // it running: the grille's forward push and jump, which act ready or not, do not come at the
  // respawn point. Before, they threw it up and on from there, on top of the velocity it kept.
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt, 650, /*gravity=*/true);
    makeRoof(e, kAt, "grilling_Bridge");
    makeRoof(e, {0, 1, 100}, "grilling_Far");  // under the respawn point
    makeSpawns(e, {{0, 1, 100}});
  });
  engine().frame();
  r.enemy->Onetime = false;  // not ready, so nothing but a grille makes it jump
  step(15);                  // settled onto the grille: the contact is made
  ASSERT_EQ(r.jumps(), 0);
  const Vec3 before = r.body->velocity();
  inNextStep([&] { r.enemy->FogCollide(); });  // as the step's fog test calls it
  ASSERT_NEAR(r.root->position().z, 100, 1);
  EXPECT_EQ(r.jumps(), 0);
  EXPECT_FALSE(r.enemy->Onetime);
  EXPECT_FALSE(r.enemy->JumpCheck);
  EXPECT_LT(r.body->velocity().y, 0.5f);
  EXPECT_NEAR(r.body->velocity().z, before.z, 0.5f);  // no forward push off the grille

  // Settled on the grille at the respawn point, the rival leaving it is thrown as ever.
  step(15);
  const Vec3 p = r.root->position();
  r.root->setPosition({p.x, p.y + 4, p.z});
  step();
  EXPECT_EQ(r.jumps(), 1);
  EXPECT_TRUE(r.enemy->JumpCheck);
}

TEST_F(FogRespawn, FogOneAndAHalfBelowIsNotReached) {
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeBox(e, "VerticalFog", {kAt.x, kAt.y - 2.0f, kAt.z}, {4, 1, 10});
    makeSpawns(e, {{0, 5, 10}});
  });
  ASSERT_EQ(rayDistance(engine(), kAt, Vec3::down()), 1.5f);
  EXPECT_EQ(positionAfterStep(), kAt);
}

TEST_F(FogRespawn, ALedgeRayThatMissesLeavesTheFogTestOut) {
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeFog(e, 0.8f);  // under the rival only: nothing below the point 1 ahead
    makeSpawns(e, {{0, 5, 10}});
  });
  engine().frame();
  r.enemy->Onetime = false;  // not grounded and not ready: the ledge test runs
  EXPECT_EQ(positionAfterStep(), kAt);
  r.enemy->Onetime = true;  // ready: a run-off, and the ground ray's fog counts
  EXPECT_EQ(positionAfterStep(), (Vec3{0, 5, 10}));
}

TEST_F(FogRespawn, APositionThatIsNotANumberChoosesNoPointAndStaysPut) {
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeSpawns(e, {{0, 5, 30}, {0, 5, 10}});
  });
  engine().frame();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  r.root->setPosition({nan, nan, nan});
  r.enemy->FogCollide();
  EXPECT_TRUE(std::isnan(r.root->position().x));
  EXPECT_EQ(r.enemy->SpawnPositions.size(), 2u);
}

struct NoSpawnCase {
  const char* what;
  bool spawnsObject;
};

class FogWithoutRespawnPoints : public FogRespawn,
                                public ::testing::WithParamInterface<NoSpawnCase> {};

TEST_P(FogWithoutRespawnPoints, RivalStaysWhereItIsAndOneLineIsLogged) {
  open([&](platform::Engine& e) {
    r = makeRival(e, kAt);
    makeFog(e);
    if (GetParam().spawnsObject) makeSpawns(e, {});
  });
  engine().frame();
  r.enemy->Onetime = false;  // no run-off jump: the rival rests on the fog step after step
  for (int i = 0; i < 5; ++i) EXPECT_EQ(positionAfterStep(), kAt);
  const auto& lines = engine().log().lines();
  const auto count = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("no respawn point") != std::string::npos;
  });
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("Rival") != std::string::npos && l.find("Spawns") != std::string::npos;
  }));
}

INSTANTIATE_TEST_SUITE_P(Cases, FogWithoutRespawnPoints,
                         ::testing::Values(NoSpawnCase{"no Spawns object", false},
                                           NoSpawnCase{"Spawns without children", true}));

}  // namespace
}  // namespace rivals_test
