// Rays see the colliders as they are after any change, in any order: boxes added, moved,
// switched off and on, objects hidden, bodies stepped and teleported. Each ray, along a world
// axis or slanting, is checked against every collider tried in turn.
#include <random>
#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "support/engine_fixture.h"
#include "support/every_collider_ray.h"
#include "support/runner_rig.h"

using platform::BoxCollider;
using platform::RigidBody;
using platform::SceneObject;
using platform::Vec3;

namespace {

class RayUpkeep : public EngineFixture {};

// Changes of one kind at a time, each many times over between rays: enough moves, removals and
// steps that the ray indices widen, refit and rebuild themselves over and over.
enum class Change { MoveBox, SwitchBox, HideBox, AddBox, TeleportBody, Step, Mixed };

struct UpkeepCase {
  const char* name;
  Change change;
};

class RayUpkeepCases : public RayUpkeep, public ::testing::WithParamInterface<UpkeepCase> {};

TEST_P(RayUpkeepCases, RaysAgreeWithEveryColliderThroughChanges) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> within(-12, 12);
  std::uniform_real_distribution<float> sizes(0.2f, 4);
  std::uniform_int_distribution<int> axisOf(0, 5);
  std::uniform_int_distribution<int> kindOf(0, 5);
  auto somewhere = [&] { return Vec3{within(random), within(random), within(random)}; };

  std::vector<SceneObject*> boxes;
  for (int i = 0; i < 80; ++i)
    boxes.push_back(&test_support::addBox(engine(), "Box " + std::to_string(i), somewhere(),
                                          {sizes(random), sizes(random), sizes(random)}));
  test_support::addBox(engine(), "Floor", {0, -20, 0}, {60, 2, 60});
  std::vector<SceneObject*> bodies;
  for (int i = 0; i < 24; ++i) {
    SceneObject& body = engine().createObject("Body " + std::to_string(i));
    body.setPosition(somewhere());
    body.addComponent<BoxCollider>().size = {0.6f, 1.8f, 0.6f};
    body.addComponent<RigidBody>().freezeRotation = true;
    bodies.push_back(&body);
  }
  auto pick = [&](std::vector<SceneObject*>& from) -> SceneObject& {
    return *from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  };

  int rays = 0, disagreements = 0, added = 0;
  std::string first;
  for (int round = 0; round < 400; ++round) {
    const Change change = GetParam().change == Change::Mixed ? static_cast<Change>(kindOf(random))
                                                             : GetParam().change;
    switch (change) {
      case Change::MoveBox:
        pick(boxes).setPosition(somewhere());
        engine().physics().syncTransforms();
        break;
      case Change::SwitchBox: {
        BoxCollider& c = *pick(boxes).getComponent<BoxCollider>();
        c.setEnabled(!c.enabled());
        break;
      }
      case Change::HideBox: {
        SceneObject& box = pick(boxes);
        box.setActive(!box.activeSelf());
        break;
      }
      case Change::AddBox:
        boxes.push_back(&test_support::addBox(engine(), "Added " + std::to_string(++added),
                                              somewhere(), {sizes(random), 1, sizes(random)}));
        break;
      case Change::TeleportBody:
        pick(bodies).setPosition(somewhere());
        break;
      case Change::Step:
      case Change::Mixed:
        frames(1);
        break;
    }
    for (int i = 0; i < 12; ++i) {
      // Half the rays start at a body, where they meet bodies the solver has just moved; every
      // fourth slants.
      const Vec3 origin = i % 2 ? pick(bodies).position() + Vec3{0, 0.8f, 0} : somewhere();
      const Vec3 direction =
          i % 4 == 3 ? somewhere()
                     : test_support::axisDirection(axisOf(random) % 3, axisOf(random) >= 3);
      if (direction == Vec3{}) continue;
      const test_support::RayComparison c =
          test_support::compareCast(engine(), origin, direction, 40);
      ++rays;
      if (!c.agree && ++disagreements == 1) first = "round " + std::to_string(round) + ": " + c.why;
    }
  }
  EXPECT_EQ(disagreements, 0) << "of " << rays << " rays; the first: " << first;
}

INSTANTIATE_TEST_SUITE_P(Changes, RayUpkeepCases,
                         ::testing::Values(UpkeepCase{"BoxesMoved", Change::MoveBox},
                                           UpkeepCase{"CollidersSwitchedOffAndOn",
                                                      Change::SwitchBox},
                                           UpkeepCase{"ObjectsHiddenAndShown", Change::HideBox},
                                           UpkeepCase{"BoxesAdded", Change::AddBox},
                                           UpkeepCase{"BodiesTeleported", Change::TeleportBody},
                                           UpkeepCase{"BodiesStepped", Change::Step},
                                           UpkeepCase{"AllMixed", Change::Mixed}),
                         [](const auto& upkeep) { return std::string(upkeep.param.name); });

}  // namespace
