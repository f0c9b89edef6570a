// The small components of the race scene's content: the physics settings and the rivals'
// respawn points gathered from the course.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/describe.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_files/scene_loader.h"
#include "race/course_physics.h"
#include "rivals/rival_spawns.h"
#include "support/engine_fixture.h"

namespace {

using platform::Vec3;

// Both helpers work on the fixture's one engine: load() builds a scene from JSON text, and
// logged() looks through that engine's log for what the components reported.
class CourseComponents : public EngineFixture {
 protected:
  // The text is read inside the openScene callback, so its objects belong to the scene being
  // opened.
  void load(const std::string& json) {
    engine().openScene("Test", [&](platform::Engine& e) {
      platform::SceneLoader::loadSceneText(e, json, "test.json");
    });
  }
  // Matches any part of a line, so a test can leave out the prefix naming the component and its
  // object.
  bool logged(const std::string& part) {
    for (const auto& line : engine().log().lines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

// The second pair is written [13, 8] and asked for as (8, 13), so the order within a pair must not
// matter. Pairs that are not listed, such as 8 with 11, keep colliding, and so do 12 and 13, which
// are each parted from 8 but not from each other.
TEST_F(CourseComponents, CoursePhysicsSetsGravityAndPartsTheListedLayerPairs) {
  load(R"({"objects": [{"name": "CoursePhysics", "components": [{"kind": "CoursePhysics",
         "fields": {"gravity": [0, -5, 0], "ignoredLayerPairs": [[8, 12], [13, 8]]}}]}]})");
  platform::PhysicsWorld& physics = engine().physics();
  EXPECT_EQ(physics.gravity(), (Vec3{0, -5, 0}));
  EXPECT_FALSE(physics.layersCollide(8, 12));
  EXPECT_FALSE(physics.layersCollide(8, 13));
  EXPECT_TRUE(physics.layersCollide(8, 11));
  EXPECT_TRUE(physics.layersCollide(12, 13));
  // Nothing in the JSON mentions triggers; rays must pass through them all the same once the
  // component is in the scene.
  EXPECT_FALSE(physics.raysHitTriggers());
}

// Entry 0 has one number and entry 1 names layer 40, which is refused. Entry 2 is sound and must
// be applied although it comes after both.
TEST_F(CourseComponents, ABadLayerPairIsReportedAndTheOthersStillApply) {
  load(R"({"objects": [{"name": "CoursePhysics", "components": [{"kind": "CoursePhysics",
         "fields": {"ignoredLayerPairs": [[8], [8, 40], [8, 12]]}}]}]})");
  EXPECT_TRUE(
      logged("CoursePhysics on \"CoursePhysics\": ignoredLayerPairs entry 0 must be two layers"));
  EXPECT_TRUE(logged("ignoredLayerPairs entry 1 must be two layers"));
  EXPECT_FALSE(engine().physics().layersCollide(8, 12));
  // The lone 8 of entry 0 must not be taken as a pair of 8 with itself.
  EXPECT_TRUE(engine().physics().layersCollide(8, 8));
}

// Builds a respawn group when it starts, as the race controller builds the course.
class CourseBuilder : public platform::Component {
  ROOFTOP_COMPONENT(CourseBuilder)
 public:
  // The group is found by its tag, and the points' positions are local to it, so the segment's z
  // of 100 is added to each.
  void start() override {
    platform::SceneObject& segment = engine().createObject("Segment");
    segment.setPosition({0, 0, 100});
    platform::SceneObject& group = engine().createObject("RespawnPoints", &segment);
    group.setTag("Respawn");
    engine().createObject("Point_01", &group).setLocalPosition({0, 0.1f, 5});
    engine().createObject("Point_02", &group).setLocalPosition({1, 2.1f, 30});
  }
};
const platform::TypeInfo& CourseBuilder::staticType() {
  static const platform::TypeInfo info = platform::TypeInfo::build<CourseBuilder>("CourseBuilder");
  return info;
}
void CourseBuilder::describe(platform::Describe<CourseBuilder>&) {}

TEST_F(CourseComponents, RivalSpawnsGathersTheCoursesRespawnPointsOnceTheCourseStands) {
  engine().openScene("Test", [](platform::Engine& e) {
    e.createObject("Spawns").addComponent<game::RivalSpawns>();
    e.createObject("Course").addComponent<CourseBuilder>();  // starts after the gatherer
  });
  frames(1);
  platform::SceneObject* spawns = engine().find("Spawns");
  ASSERT_EQ(spawns->childCount(), 2);
  // World positions: 100 from the segment plus the local z of 5 gives 105, and 100 plus 30 gives
  // 130.
  EXPECT_EQ(spawns->child(0)->position(), (Vec3{0, 0.1f, 105}));
  EXPECT_EQ(spawns->child(1)->position(), (Vec3{1, 2.1f, 130}));
  // The tagged group is still there in these frames, so gathering again would raise the count
  // above two.
  frames(5);
  EXPECT_EQ(spawns->childCount(), 2) << "gathered once";
}

}  // namespace
