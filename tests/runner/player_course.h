#pragma once
// The player's runner at the world origin, facing world forward, with every effect it drives,
// and the course pieces a test puts around it.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/animation/animator.h"
#include "platform/effects/particle_system.h"
#include "runner/course_vocabulary.h"
#include "runner/player.h"
#include "support/engine_fixture.h"
#include "support/runner_rig.h"

class PlayerCourse : public EngineFixture {
 protected:
  using Vec3 = platform::Vec3;
  static constexpr float kStep = platform::Time::kFixedDeltaTime;
  static constexpr float kSpeed = 35;

  // Builds the scene: the runner, its effects, then `course`; runs the first frame, in which
  // the runner starts (the physics step comes in a later frame).
  game::Player& build(const std::function<void(platform::Engine&)>& course = {},
                      test_support::RunnerRigOptions options = {}) {
    // Each scene on an engine that has run no frame yet, so no physics step is owed from an
    // earlier case: the first frame starts the runner and runs no step (1/60 s < one step).
    if (engine().time().frameCount() > 0) run_.remakeEngine();
    engine().openScene("Test", [&](platform::Engine& e) {
      counter_ = &e.createObject("Steps").addComponent<test_support::StepCounter>();
      player_ = &test_support::buildRunner<game::Player>(e, options, &rig_);
      player_->Speed = kSpeed;
      for (auto [name, field] : effectFields()) {
        auto& effect = e.createObject(name, rig_.root).addComponent<platform::ParticleSystem>();
        player_->*field = &effect;
      }
      if (course) course(e);
    });
    frames(1);
    return *player_;
  }

  // Runs exactly `n` physics steps (and the rest of the frame holding the last one).
  void step(int n = 1) { test_support::runSteps(engine(), *counter_, n); }

  game::Player& player() { return *player_; }
  platform::RigidBody& body() { return *rig_.body; }
  platform::SceneObject& root() { return *rig_.root; }
  // The controller of the model the runner currently drives.
  platform::Animator& anim() { return *player_->animator(); }
  bool animBool(int id) { return anim().getBool(id); }
  const game::AnimParams& ids() { return game::AnimParams::get(); }

  // Effect plays since the scene was built.
  int plays(const game::Player::Effect& e) { return e->playCount(); }

  // Climbable ground under the runner, its top `depth` below the runner's centre (the default
  // leaves a small gap under the runner's collider, so nothing touches until the runner moves).
  static void groundBelow(platform::Engine& e, float depth = 0.6f, const char* name = "Building",
                          float across = 1) {
    test_support::addBoxAt(e, name, Vec3::down(), depth, 0, across);
  }
  // A "Respawn"-tagged group with one point at `at`; returns the point.
  static platform::SceneObject& respawnPoint(platform::Engine& e, const Vec3& at,
                                             const char* group = "RespawnGroup") {
    platform::SceneObject* g = e.find(group);
    if (!g) {
      g = &e.createObject(group);
      g->setTag(std::string(game::kRespawnTag));
    }
    auto& point = e.createObject("Point" + std::to_string(g->childCount()), g);
    point.setPosition(at);
    return point;
  }

  static test_support::RunnerRigOptions falling(const Vec3& at = {}) {
    test_support::RunnerRigOptions o;
    o.position = at;
    o.useGravity = true;
    return o;
  }
  static test_support::RunnerRigOptions placedAt(const Vec3& at) {
    test_support::RunnerRigOptions o;
    o.position = at;
    return o;
  }

 private:
  using EffectField = game::Player::Effect game::Player::*;
  static std::array<std::pair<const char*, EffectField>, 8> effectFields() {
    return {{{"Run", &game::Player::Run},
             {"jump", &game::Player::jump},
             {"land", &game::Player::land},
             {"jumpleft", &game::Player::jumpleft},
             {"jumpright", &game::Player::jumpright},
             {"Speedup", &game::Player::Speedup},
             {"speedlines", &game::Player::speedlines},
             {"bigjump", &game::Player::bigjump}}};
  }

  test_support::StepCounter* counter_ = nullptr;
  game::Player* player_ = nullptr;
  test_support::RunnerRig rig_;
};

// Vectors equal within float rounding.
#define EXPECT_VEC_NEAR(actual, expected, tolerance) \
  do {                                               \
    const platform::Vec3 a_ = (actual);              \
    const platform::Vec3 e_ = (expected);            \
    EXPECT_NEAR(a_.x, e_.x, tolerance) << "x";       \
    EXPECT_NEAR(a_.y, e_.y, tolerance) << "y";       \
    EXPECT_NEAR(a_.z, e_.z, tolerance) << "z";       \
  } while (0)
