// The physics world reads a fixed collider again only when told of a change: every way a game
// changes a collider, or the object it stands on, must reach the rays and the contacts.
#include <functional>
#include <string>

#include "platform/animation/animation_library.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ray_hit.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/scene_files/template.h"
#include "support/engine_fixture.h"
#include "support/runner_rig.h"

using platform::BoxCollider;
using platform::RayHit;
using platform::SceneLoader;
using platform::SceneObject;
using platform::Vec3;

namespace {

// Grows the collider of the object it animates from 2 to 8 across in half a second.
constexpr const char* kGrow = R"({"curves": [
    {"property": "BoxCollider.size", "keys": [[0, [2, 2, 2]], [0.5, [8, 2, 2]]]}]})";
constexpr const char* kGrowController = R"({"layers": [{"name": "Base", "initialState": "Grow",
    "states": [{"name": "Grow", "clip": "test/grow.json"}]}]})";

class PhysicsChanges : public EngineFixture {
 protected:
  void SetUp() override {
    engine().animations().addClip("test/grow.json", kGrow);
    engine().animations().addController("test/grow_controller.json", kGrowController);
  }
  // The name of what a ray along z from `origin` hits first, or "" for nothing.
  std::string first(const Vec3& origin) {
    RayHit hit;
    return engine().physics().raycast(origin, {0, 0, 1}, 100, hit) ? hit.object->name() : "";
  }
};

TEST_F(PhysicsChanges, EveryWayOfChangingAFixedColliderReachesTheRays) {
  // A wall 2 across at z = 10 under a course root; the ray along x = 3 passes beside it until
  // the change, made a few frames after the wall joined the world.
  struct Case {
    const char* what;
    std::function<void(SceneObject& root, SceneObject& wall)> change;
  } cases[] = {
      {"code writes the size and says so",
       [](SceneObject&, SceneObject& wall) {
         auto& c = *wall.getComponent<BoxCollider>();
         c.size = {8, 2, 2};
         c.fieldsChanged();
       }},
      {"code writes the centre and says so",
       [](SceneObject&, SceneObject& wall) {
         auto& c = *wall.getComponent<BoxCollider>();
         c.center = {3, 0, 0};
         c.fieldsChanged();
       }},
      {"console set",
       [this](SceneObject&, SceneObject& wall) {
         SceneLoader::setField(engine(), wall, "BoxCollider", "size", {8, 2, 2});
       }},
      {"animation clip",
       [](SceneObject&, SceneObject& wall) {
         wall.addComponent<platform::Animator>().controller = "test/grow_controller.json";
       }},
      {"the wall moved",
       [](SceneObject&, SceneObject& wall) {
         wall.setPosition({3, 0, 10});
       }},
      {"its parent moved",
       [](SceneObject& root, SceneObject&) {
         root.setPosition({3, 0, 0});
       }},
      {"its parent scaled",
       [](SceneObject& root, SceneObject&) {
         root.setLocalScale({4, 1, 1});
       }},
      {"a template instance placed by code",
       [this](SceneObject& root, SceneObject&) {
         const auto& templ = engine().templates().add("test/piece.json", R"({"name": "Piece",
           "components": [{"kind": "BoxCollider", "fields": {"size": [1, 1, 1]}}]})");
         engine().instantiate(templ, &root).setPosition({3, 0, 20});
       }},
  };
  for (const Case& c : cases) {
    engine().openScene("Test", [](platform::Engine&) {});
    SceneObject& root = engine().createObject("Course");
    SceneObject& wall = test_support::addBox(engine(), "Wall", {0, 0, 10}, {2, 2, 2}, 0, &root);
    frames(3);
    ASSERT_EQ(first({3, 0, 0}), "") << c.what;
    ASSERT_EQ(first({0, 0, 0}), "Wall") << c.what;
    c.change(root, wall);
    frames(40);  // the clip's half second, at the headless pace
    EXPECT_NE(first({3, 0, 0}), "") << c.what;
  }
}

TEST_F(PhysicsChanges, ChangesFromAFileOrTheConsoleThatTakeAColliderAwayReachTheRays) {
  const auto& templ = engine().templates().add("test/gate.json", R"({"name": "Gate",
    "components": [{"kind": "BoxCollider",
                    "fields": {"size": [4, 4, 1], "center": [0, 2, 0], "isTrigger": false}}]})");
  frames(1);
  SceneObject& gate = engine().instantiate(templ, nullptr);
  gate.setPosition({0, 0, 10});
  frames(1);
  RayHit hit;
  ASSERT_TRUE(engine().physics().raycast({1.5f, 3.5f, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.distance, 9.5f);  // the file's size and centre
  // A trigger volume is seen through.
  SceneLoader::setField(engine(), gate, "BoxCollider", "isTrigger", true);
  frames(1);
  EXPECT_EQ(first({1.5f, 3.5f, 0}), "");
}

TEST_F(PhysicsChanges, AWallThatChangesLayerLaterTakesTheNewLayersRules) {
  auto rig = test_support::buildRunnerRig(
      engine(), {.name = "Runner", .position = {-2, 0, 0}, .colliderSize = {1, 1, 1}});
  rig.body->useGravity = false;
  SceneObject& wall = test_support::addBox(engine(), "Wall", {1, 0, 0}, {1, 4, 4}, 3);
  engine().physics().ignoreLayerCollision(rig.root->layer(), 5);
  frames(5);  // the wall is in the world on layer 3
  wall.setLayer(5);
  rig.body->setVelocity({5, 0, 0});
  frames(60);
  EXPECT_GT(rig.root->position().x, 2.0f);  // through the wall
}

}  // namespace
