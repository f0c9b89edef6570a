#include "bench/bench_course.h"

#include <string>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"

namespace bench {

using platform::BoxCollider;
using platform::SceneObject;
using platform::Vec3;

namespace {

SceneObject& piece(platform::Engine& engine, SceneObject& parent, std::string name,
                   const Vec3& center, const Vec3& size, int layer = 0) {
  SceneObject& o = engine.createObject(std::move(name), &parent);
  o.setLayer(layer);
  o.setPosition(center);
  o.addComponent<BoxCollider>().size = size;
  return o;
}

// Roof heights: a one-unit step up every tenth segment and back down five segments later, so
// that runners climb now and then.
float roofHeight(int segment) {
  return segment % 10 < 5 ? 0.0f : 1.0f;
}

}  // namespace

Course buildCourse(platform::Engine& engine, const CourseOptions& options,
                   const std::function<void(SceneObject&, int)>& attach) {
  Course course;
  const float len = options.segmentLength;
  SceneObject& blocks = engine.createObject("Blocks");
  for (int k = 0; k < options.segments; ++k) {
    const float z0 = static_cast<float>(k) * len;
    const float mid = z0 + len / 2;
    // The height of the roof's top: the building is 10 high and centred at h - 5, so segment 7,
    // with h = 1, reaches from -9 to 1.
    const float h = roofHeight(k);
    SceneObject& segment = engine.createObject("Pattern " + std::to_string(k), &blocks);
    segment.setPosition({0, 0, z0});
    // The roof the runners run on, a wall to run along beside it, an obstacle off the lanes.
    piece(engine, segment, "Building", {0, h - 5, mid}, {8, 10, len});
    const float side = k % 2 == 0 ? 1.0f : -1.0f;
    // Walls change sides with each segment and start at x = 5, one unit beyond the roof's edge at
    // 4.
    piece(engine, segment, "Building wall", {side * 5.5f, h + 2, mid}, {1, 4, len - 2});
    piece(engine, segment, "MeshCollider", {-side * 3, h + 0.5f, z0 + 4}, {1, 1, 1}, 13);
    // Fog on both sides and below.
    SceneObject& left = engine.createObject("Left", &segment);
    piece(engine, left, "Fog", {-12, 0, mid}, {1, 30, len});
    SceneObject& right = engine.createObject("Right", &segment);
    piece(engine, right, "Fog", {12, 0, mid}, {1, 30, len});
    piece(engine, segment, "VerticalFog", {0, -20, mid}, {30, 1, len});
    // Must match the number of static pieces made above for each segment.
    course.staticBoxes += 6;
  }
  course.length = static_cast<float>(options.segments) * len;

  SceneObject& finish = engine.createObject("END");
  finish.setLayer(14);
  // The middle of the last segment: 50 segments of 12 make 600, so the line is at 594.
  finish.setPosition({0, 2, course.length - len / 2});
  auto& line = finish.addComponent<BoxCollider>();
  line.size = {8, 4, 1};
  line.isTrigger = true;
  course.finish = &finish;

  for (int i = 0; i < options.runners; ++i) {
    SceneObject& runner =
        engine.createObject(i == 0 ? std::string("Player") : "Enemy " + std::to_string(i));
    // Eleven abreast across the roof; a larger field in rows of eleven behind them.
    const float across = static_cast<float>(i % 11), row = static_cast<float>(i / 11);
    // Runner 12 has across 1 and row 1, so x is -1.2 and z is 2 + 0 + 3 = 5. At y = 1 the 1.8 high
    // box starts 0.1 above a roof at 0.
    const Vec3 start{-1.5f + 0.3f * across, 1.0f, 2.0f + static_cast<float>(i % 3) + 3 * row};
    runner.setLayer(8);
    runner.setPosition(start);
    runner.addComponent<BoxCollider>().size = {0.6f, 1.8f, 0.6f};
    auto& body = runner.addComponent<platform::RigidBody>();
    body.mass = 1;
    body.drag = 1;
    body.freezeRotation = true;
    SceneObject& holder = engine.createObject("ModelHolder", &runner);
    // "Leader" comes first so that the model is child 1 of the holder.
    engine.createObject("Leader", &holder);
    engine.createObject("Model", &holder);
    course.runners.push_back(&runner);
    course.starts.push_back(start);
    // Called last, when the runner's body, collider and children exist; an empty function is
    // allowed.
    if (attach) attach(runner, i);
  }
  return course;
}

}  // namespace bench
