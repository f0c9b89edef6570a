// The course's edges on the shipped segments, with the shipped rival: where a rival comes to rest
// with nothing under its middle, its rays must find something that moves it on.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_files/template.h"
#include "rivals/enemy.h"
#include "runner/course_vocabulary.h"
#include "support/engine_fixture.h"

namespace {

using platform::SceneObject;
using platform::Vec3;

class CourseEdges : public EngineFixture {};

// The last wall of the zigzag segment stands in the gap from z 126 to 133, its top 8 m up, from
// x -1.5 to -0.9; the roof after it starts at its far end, 8 m below the top.
TEST_F(CourseEdges, ARivalComingToRestOnAWallsFarCornerFallsIntoTheFog) {
  const Vec3 spawnAt{0, 0.1f, 150};
  // Its box (0.6 wide and deep) on the corner, its middle past both the end and the outer face.
  const Vec3 corner{-1.67f, 8.05f, 133.07f};
  game::Enemy* rival = nullptr;
  engine().openScene("Edges", [&](platform::Engine& e) {
    e.physics().ignoreLayerCollision(game::kRunnerLayer, 15);  // as the race scene has it
    e.instantiate(e.templates().get("segments/zigzag_walls.json"), nullptr);
    SceneObject& spawns = e.createObject(std::string(game::kRivalSpawns));
    e.createObject("Spawn", &spawns).setPosition(spawnAt);
    SceneObject& root = e.instantiate(e.templates().get("runners/rival.json"), nullptr);
    root.setPosition(corner);
    rival = root.getComponent<game::Enemy>();
    // Come down from a boost: in the air since its jump, not ready to move.
    rival->Onetime = false;
    rival->JumpCheck = true;
  });
  ASSERT_NE(rival, nullptr);
  bool respawned = false;
  for (int i = 0; i < 20 && !respawned; ++i) {
    frames(1);
    respawned = platform::distance(rival->object().position(), spawnAt) < 1;
  }
  const Vec3 p = rival->object().position();
  EXPECT_TRUE(respawned) << "still at " << p.x << ", " << p.y << ", " << p.z;
}

}  // namespace
