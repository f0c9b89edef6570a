#include "bench/race_field.h"

#include <string>

#include "platform/animation/animator.h"
#include "platform/core/describe.h"
#include "platform/effects/particle_system.h"
#include "platform/physics/box_collider.h"
#include "rivals/enemy.h"
#include "runner/course_vocabulary.h"
#include "runner/player.h"

namespace bench {

using platform::SceneObject;
using platform::Vec3;

ROOFTOP_DEFINE_COMPONENT(LapReset)
void LapReset::describe(platform::Describe<LapReset>& d) {
  d.field("laps", &LapReset::laps);
}

namespace {
// Run force and jumps scale with Speed (a force of Speed x t over a step of t); with the
// course's mass of 1 and drag of 1 the runners cover a few units a second.
constexpr float kSpeed = 400;
}  // namespace

RaceField::RaceField(Field field, int warmUpSteps, const CourseOptions& options) {
  platform::Engine& engine = world.engine();
  // One respawn point at the start of every segment, on its roof: the player's under a
  // "Respawn"-tagged object, the rivals' under "Spawns".
  SceneObject& respawns = engine.createObject("RespawnPoints");
  respawns.setTag(std::string(game::kRespawnTag));
  SceneObject& spawns = engine.createObject(std::string(game::kRivalSpawns));
  for (int k = 0; k < options.segments; ++k) {
    const float roof = k % 10 < 5 ? 0.0f : 1.0f;
    const Vec3 at{0, roof + 1, static_cast<float>(k) * options.segmentLength + 2};
    engine.createObject("Point " + std::to_string(k), &respawns).setPosition(at);
    engine.createObject("Spawn " + std::to_string(k), &spawns).setPosition(at);
  }
  course = buildCourse(engine, options, [&](SceneObject& runner, int index) {
    runner.child(0)->child(1)->addComponent<platform::Animator>();
    // The runner's position at its feet: a climb ends when the point 0.1 below the position
    // clears the wall's top, and the body must clear it then too.
    runner.getComponent<platform::BoxCollider>()->center = {0, 0.8f, 0};
    if (index == 0 || field == Field::Players) {
      game::Player& p = runner.addComponent<game::Player>();
      p.Speed = kSpeed;
      for (game::Player::Effect game::Player::*effect :
           {&game::Player::Run, &game::Player::jump, &game::Player::land, &game::Player::jumpleft,
            &game::Player::jumpright, &game::Player::Speedup, &game::Player::speedlines,
            &game::Player::bigjump})
        p.*effect =
            &engine.createObject("Effect", &runner).addComponent<platform::ParticleSystem>();
      runners.push_back(&p);
    } else {
      game::Enemy& e = runner.addComponent<game::Enemy>();
      e.Speed = kSpeed;
      runners.push_back(&e);
    }
    laps.push_back(&runner.addComponent<LapReset>());
  });
  for (size_t i = 0; i < laps.size(); ++i) {
    laps[i]->start = course.starts[i];
    laps[i]->endZ = course.length - 20;
  }
  // Long enough for every runner to cover the course more than once: every list the engine,
  // the physics world and the runners keep has reached its size.
  for (int i = 0; i < warmUpSteps; ++i) world.step();
}

double RaceField::distanceRun() const {
  double z = 0;
  for (size_t i = 0; i < runners.size(); ++i)
    z += laps[i]->laps * static_cast<double>(laps[i]->endZ - course.starts[i].z) +
         (runners[i]->object().position().z - course.starts[i].z);
  return z;
}

}  // namespace bench
