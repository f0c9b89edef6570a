// A scene file sets the runner's, the camera's and the sound's public fields by name, and a
// second runner overlapping the player is never pushed away.
#include <gtest/gtest.h>

#include "platform/effects/audio_source.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/scene_files/template.h"
#include "player_course.h"
#include "runner/camera_follow.h"
#include "runner/fx_sound.h"
#include "support/register_kinds.h"

namespace {

using platform::Vec3;

class SceneFields : public PlayerCourse {
 protected:
  // The scene text names these three kinds, so they must be registered before a test body loads
  // it; the fixture's constructor runs ahead of each body.
  SceneFields() { test_support::registerKinds<game::Player, game::CameraFollow, game::FxSound>(); }
};

TEST_F(SceneFields, SceneFileSetsThePlayersFieldsByName) {
  engine().templates().add("outfits/a.json", R"({"name": "OutfitA"})");
  // Opened directly instead of through build(), so the fixture's runner, rig and step counter
  // pointers stay null: player(), root() and step() can't be used here, and objects are looked up
  // through the engine.
  engine().openScene("Test", [](platform::Engine& e) {
    platform::SceneLoader::loadSceneText(e, R"({"objects": [
      {"name": "Player", "layer": 8, "children": [
         {"name": "ModelHolder", "children": [{"name": "Leader"}, {"name": "Model"}]},
         {"name": "Run", "components": [{"kind": "ParticleSystem"}]}],
       "components": [
         {"kind": "BoxCollider"}, {"kind": "RigidBody"},
         {"kind": "Player", "fields": {
            "Speed": 42, "Run": {"component": "Player/Run"},
            "players": [{"template": "outfits/a.json"}],
            "ClimbObjects": ["Roof"], "Onetime": false}}]},
      {"name": "Rig", "components": [
         {"kind": "CameraFollow", "fields": {"target": {"object": "Player"}, "smoothSpeed": 0.5,
                                             "offset": [0, 2, -5]}},
         {"kind": "AudioSource"},
         {"kind": "FxSound", "fields": {"RunClip": "run_loop"}}]}]})",
                                         "test-scene.json");
  });
  auto* p = engine().findObjectOfType<game::Player>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Speed, 42.0f);
  // Compares addresses, so the field must refer to that very component, not to an equal one.
  EXPECT_EQ(p->Run.get(),
            engine().findPath("Player/Run")->getComponent<platform::ParticleSystem>());
  ASSERT_EQ(p->players.size(), 1u);
  EXPECT_EQ(p->players[0]->name(), "OutfitA");
  EXPECT_EQ(p->ClimbObjects, std::vector<std::string>{"Roof"});
  EXPECT_FALSE(p->Onetime);
  auto* follow = engine().findObjectOfType<game::CameraFollow>();
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->target.get(), engine().find("Player"));
  EXPECT_EQ(follow->smoothSpeed, 0.5f);
  EXPECT_EQ(follow->offset, Vec3(0, 2, -5));
  auto* fx = engine().findObjectOfType<game::FxSound>();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->RunClip, platform::AudioClip{"run_loop"});
  // Started: the outfit is on and the running sound loops.
  frames(2);
  // The last path part is a child index. The outfit is added behind Leader (0) and Model (1), and
  // moves from 2 to 1 once Model is removed at the end of a frame.
  EXPECT_EQ(engine().findPath("Player/ModelHolder/1")->name(), "OutfitA");
  EXPECT_TRUE(fx->FxSounds->isPlaying());
}

TEST_F(SceneFields, OverlappingRunnersPassThroughEachOther) {
  test_support::RunnerRig other;
  build([&](platform::Engine& e) {
    groundBelow(e);
    // Both colliders are 0.5 wide and deep, so an offset of 0.1 leaves them overlapping by 0.4 on
    // x and z.
    test_support::RunnerRigOptions o;
    o.name = "Rival";
    o.position = {0.1f, 0, 0.1f};
    other = test_support::buildRunnerRig(e, o);
  });
  step(10);
  // The player ran on by its own pushes only; the other body was not shoved aside.
  EXPECT_EQ(other.root->position(), Vec3(0.1f, 0, 0.1f));
  // The run is along z, so a push out of the overlap would show up in x.
  EXPECT_EQ(root().position().x, 0.0f);
}

}  // namespace
