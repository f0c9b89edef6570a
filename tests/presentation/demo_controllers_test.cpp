// The demo controllers with real physics: a character on a ground box (or in the air), a
// camera turned by keys and mouse, and a test body pushed by the arrow keys.
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_files/scene_loader.h"
#include "presentation/camerarotate.h"
#include "presentation/charactermove.h"
#include "presentation/idle_components.h"
#include "presentation/test_script.h"
#include "support/engine_fixture.h"
#include "support/register_kinds.h"

using platform::Animator;
using platform::Key;
using platform::Vec3;

namespace {

float yawOf(const platform::SceneObject& o) {
  return o.rotation().toEuler().y;
}

class Demo : public EngineFixture {
 protected:
  // A 40 x 1 x 40 ground box with its top at y = 0 (unless `withGround` is false) and a
  // character standing with its feet at `feet`.
  void build(bool withGround, Vec3 feet = {0, 0, 0}) {
    engine().openScene("Demo", [&](platform::Engine& e) {
      if (withGround) {
        platform::SceneObject& ground = e.createObject("Ground");
        ground.setPosition({0, -0.5f, 0});
        ground.addComponent<platform::BoxCollider>().size = {40, 1, 40};
      }
      character = &e.createObject("Character");
      character->setPosition(feet);
      auto& box = character->addComponent<platform::BoxCollider>();
      box.size = {0.4f, 1.8f, 0.4f};
      box.center = {0, 0.9f, 0};
      body = &character->addComponent<platform::RigidBody>();
      body->freezeRotation = true;
      body->useGravity = withGround;
      anim = &character->addComponent<Animator>();
      move = &character->addComponent<game::charactermove>();
    });
    // Let the body settle on the ground.
    frames(30);
  }
  void hold(Key k, bool held = true) { engine().input().setKey(k, held); }
  void releaseAll() {
    for (Key k : {Key::W, Key::A, Key::S, Key::D, Key::E, Key::Q, Key::Space, Key::LeftShift})
      hold(k, false);
    axis("Vertical", 0);
    axis("Horizontal", 0);
  }
  void axis(const char* name, float v) { engine().input().setAxis(name, v); }
  Vec3 flatVelocity() const {
    Vec3 v = body->velocity();
    return {v.x, 0, v.z};
  }
  float strafe() const { return anim->getFloat("strafe"); }

  platform::SceneObject* character = nullptr;
  platform::RigidBody* body = nullptr;
  Animator* anim = nullptr;
  game::charactermove* move = nullptr;
};

TEST_F(Demo, CreationFindsItsPartsAndStandingOnTheGroundIsGrounded) {
  build(true);
  EXPECT_EQ(move->anim, anim);
  EXPECT_EQ(move->rigid, body);
  EXPECT_EQ(move->trans, character);
  EXPECT_EQ(move->jumpforce, 100);
  EXPECT_TRUE(move->gr);
  EXPECT_TRUE(anim->getBool("grounded"));
  // "idle" is a fresh draw in 0..1199 every frame.
  bool changed = false;
  int last = anim->getInteger("idle");
  for (int i = 0; i < 20; ++i) {
    frames(1);
    const int idle = anim->getInteger("idle");
    EXPECT_GE(idle, 0);
    EXPECT_LT(idle, 1200);
    changed = changed || idle != last;
    last = idle;
  }
  EXPECT_TRUE(changed);
}

TEST_F(Demo, WalkingAndRunningForwardAndBack) {
  struct Case {
    Key key;
    bool run;
    float speed;  // along the character's forward direction
  };
  const Case cases[] = {{Key::W, false, 0.625f},
                        {Key::W, true, 2.0f},
                        {Key::S, false, -0.625f},
                        {Key::S, true, -1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key == Key::W ? "W" : "S") + (c.run ? " running" : ""));
    build(true);
    // Face +x, so forward is not a world axis of the test's own making.
    character->setRotation(platform::Quat::axisAngle(Vec3::up(), 90));
    hold(Key::LeftShift, c.run);
    frames(1);  // "run" comes from the frame before
    const float x0 = character->position().x;
    hold(c.key);
    frames(1);
    EXPECT_NEAR(flatVelocity().x, c.speed, 1e-4f);
    EXPECT_NEAR(flatVelocity().z, 0, 1e-4f);
    frames(59);
    // A second of real movement across the ground; friction takes a little between frames.
    const float moved = character->position().x - x0;
    EXPECT_GT(moved / c.speed, 0.7f);
    EXPECT_LE(moved / c.speed, 1.0f);
    EXPECT_TRUE(move->gr);
    releaseAll();
  }
}

TEST_F(Demo, RunTakesEffectTheFrameAfterShiftGoesDown) {
  build(true);
  hold(Key::W);
  hold(Key::LeftShift);
  frames(1);
  EXPECT_NEAR(flatVelocity().z, 0.625f, 1e-4f);
  EXPECT_TRUE(anim->getBool("run"));
  frames(1);
  EXPECT_NEAR(flatVelocity().z, 2.0f, 1e-4f);
}

TEST_F(Demo, AAndDTurnAboutTheCharactersUpAxis) {
  build(true);
  hold(Key::A);
  frames(60);
  EXPECT_NEAR(yawOf(*character), -90, 0.5f);
  hold(Key::A, false);
  hold(Key::D);
  frames(30);
  EXPECT_NEAR(yawOf(*character), -45, 0.5f);
  hold(Key::A);
  frames(30);
  EXPECT_NEAR(yawOf(*character), -45, 0.5f);
}

TEST_F(Demo, WithoutGroundOnlyTurningWorks) {
  build(false, {0, 3, 0});
  ASSERT_FALSE(move->gr);
  for (Key k : {Key::W, Key::S, Key::E, Key::Q}) hold(k);
  hold(Key::LeftShift);
  frames(10);
  hold(Key::Space);
  frames(10);
  EXPECT_FALSE(move->gr);
  EXPECT_FALSE(anim->getBool("grounded"));
  EXPECT_EQ(body->velocity(), Vec3{});
  EXPECT_EQ(character->position(), (Vec3{0, 3, 0}));
  EXPECT_EQ(anim->playCount(), 0);
  EXPECT_EQ(strafe(), 0);

  hold(Key::D);
  frames(60);
  EXPECT_NEAR(yawOf(*character), 90, 0.5f);
}

TEST_F(Demo, StrafingWhileStandingStill) {
  struct Case {
    bool e, q, run;
    float strafe;
    float speed;  // along the character's right direction
  };
  const Case cases[] = {{true, false, false, 1, 0.625f},   {true, false, true, 2, 1.2f},
                        {false, true, false, -1, -0.625f}, {false, true, true, -2, -1.2f},
                        {true, true, false, -1, -0.625f},  {true, true, true, -2, -1.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.e ? "E" : "") + (c.q ? "Q" : "") + (c.run ? " running" : ""));
    build(true);
    hold(Key::LeftShift, c.run);
    frames(1);
    hold(Key::E, c.e);
    hold(Key::Q, c.q);
    frames(1);
    EXPECT_EQ(strafe(), c.strafe);
    EXPECT_NEAR(flatVelocity().x, c.speed, 1e-4f);  // right is +x facing +z
    EXPECT_NEAR(flatVelocity().z, 0, 1e-4f);
    releaseAll();
    frames(1);
    EXPECT_EQ(strafe(), 0);
  }
}

TEST_F(Demo, StrafeKeepsItsValueWhileWalkingAndClearsOnlyWithoutEOrQ) {
  build(true);
  hold(Key::E);
  frames(1);
  ASSERT_EQ(strafe(), 1);
  // Walking (the vertical axis not 0): neither strafing branch runs.
  axis("Vertical", 1);
  hold(Key::E, false);
  hold(Key::Q);
  frames(5);
  EXPECT_EQ(strafe(), 1);
  EXPECT_GE(flatVelocity().x, 0);  // what is left of E's slide; Q would push to -x
  axis("Vertical", -0.5f);
  frames(1);
  EXPECT_EQ(strafe(), 1);
  hold(Key::Q, false);
  frames(1);
  EXPECT_EQ(strafe(), 0);
}

TEST_F(Demo, JumpPlaysOneStateByTheWalkValue) {
  const int jump = Animator::stringToHash("TK_IP_jump");
  const int runJump = Animator::stringToHash("TK_IP_runjump");
  struct Case {
    float walk;
    bool run;
    int state;
    Vec3 velocity;  // after the one physics step the push acts over (forward is +z)
  };
  // Acceleration x 0.02 s: up 100 x 1.1; (forward + 3 up) x 45; (forward + 2 up) x 100.
  const Case cases[] = {{0, false, jump, {0, 2.2f, 0}},
                        {-1, false, jump, {0, 2.2f, 0}},
                        {1, false, runJump, {0, 2.7f, 0.9f}},
                        {0.5f, true, runJump, {0, 4.0f, 2.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("walk " + std::to_string(c.walk) + (c.run ? " running" : ""));
    build(true);
    hold(Key::LeftShift, c.run);
    axis("Vertical", c.walk);
    frames(1);
    hold(Key::Space);
    frames(1);
    EXPECT_EQ(anim->playCount(), 1);
    EXPECT_EQ(anim->currentStateHash(), c.state);
    // Run until the push has acted over one step.
    for (int i = 0; i < 3 && body->velocity().y < 0.5f; ++i) frames(1);
    EXPECT_NEAR(body->velocity().y, c.velocity.y, 0.25f);
    EXPECT_NEAR(body->velocity().z, c.velocity.z, 0.05f);
    // Space still held: no second jump; it must go down again.
    frames(10);
    EXPECT_EQ(anim->playCount(), 1);
    releaseAll();
    hold(Key::LeftShift, false);
  }
}

TEST_F(Demo, SpaceInTheAirDoesNotJump) {
  build(true);
  hold(Key::Space);
  frames(1);
  ASSERT_EQ(anim->playCount(), 1);
  hold(Key::Space, false);
  frames(6);
  ASSERT_FALSE(move->gr);  // up and away
  hold(Key::Space);
  frames(1);
  EXPECT_EQ(anim->playCount(), 1);
  // Back on the ground, the next press jumps again.
  hold(Key::Space, false);
  frames(120);
  ASSERT_TRUE(move->gr);
  hold(Key::Space);
  frames(1);
  EXPECT_EQ(anim->playCount(), 2);
}

class CameraTurn : public EngineFixture {
 protected:
  void SetUp() override {
    engine().openScene("Demo", [&](platform::Engine& e) {
      camera = &e.createObject("Main Camera");
      camera->addComponent<game::camerarotate>();
    });
  }
  platform::SceneObject* camera = nullptr;
};

TEST_F(CameraTurn, KeysAndMouseAddUpAndOpposedOnesCancel) {
  struct Case {
    bool a, d;
    float mouseX;
    float yawPerSecond;
  };
  const Case cases[] = {{true, false, 0, 90},      {false, true, 0, -90},   {true, true, 0, 0},
                        {false, false, 0.01f, 90}, {false, false, -7, -90}, {true, false, 3, 180},
                        {true, true, -1, -90},     {false, true, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + std::to_string(c.d) + " mouse " + std::to_string(c.mouseX));
    camera->setRotation({});
    engine().input().setKey(Key::A, c.a);
    engine().input().setKey(Key::D, c.d);
    engine().input().setAxis("Mouse X", c.mouseX);
    frames(30);  // half a second
    EXPECT_NEAR(yawOf(*camera), c.yawPerSecond / 2, 0.2f);
  }
  // A and D together leave the camera exactly as it was.
  camera->setRotation(platform::Quat::axisAngle(Vec3::up(), 30));
  const platform::Quat before = camera->rotation();
  engine().input().setKey(Key::A, true);
  engine().input().setKey(Key::D, true);
  engine().input().setAxis("Mouse X", 0);
  frames(10);
  EXPECT_EQ(camera->rotation(), before);
}

TEST_F(CameraTurn, TurnsAboutItsOwnUpAxisUnderATiltedParent) {
  platform::SceneObject* rig = nullptr;
  engine().openScene("Demo", [&](platform::Engine& e) {
    rig = &e.createObject("Rig");
    rig->setRotation(platform::Quat::axisAngle(Vec3::right(), 30));
    camera = &e.createObject("Main Camera", rig);
    camera->addComponent<game::camerarotate>();
  });
  const Vec3 upBefore = camera->up();
  engine().input().setKey(Key::A, true);
  frames(60);
  EXPECT_NEAR(camera->localRotation().toEuler().y, 90, 0.5f);
  // Its own up axis did not move.
  EXPECT_NEAR(camera->up().y, upBefore.y, 1e-4f);
  EXPECT_NEAR(camera->up().z, upBefore.z, 1e-4f);
}

class PushedBox : public EngineFixture {
 protected:
  void SetUp() override {
    engine().openScene("Demo", [&](platform::Engine& e) {
      box = &e.createObject("Box");
      box->addComponent<platform::BoxCollider>();
      body = &box->addComponent<platform::RigidBody>();
      body->mass = 2;
      body->useGravity = false;
      body->freezeRotation = true;
      box->addComponent<game::TestScript>();
    });
  }
  platform::SceneObject* box = nullptr;
  platform::RigidBody* body = nullptr;
};

TEST_F(PushedBox, UpArrowPushesForwardWithAForceDividedByMass) {
  box->setRotation(platform::Quat::axisAngle(Vec3::up(), 90));  // forward is +x
  engine().input().setKey(Key::UpArrow, true);
  frames(60);
  engine().input().setKey(Key::UpArrow, false);
  frames(2);  // the last frame's force acts over the next step
  // 1000 x one second of frames, over 0.02 s steps, divided by the mass of 2.
  EXPECT_NEAR(body->velocity().x, 1000 * 0.02f / 2, 0.4f);
  EXPECT_NEAR(body->velocity().z, 0, 1e-3f);
  EXPECT_GT(box->position().x, 3);
}

TEST_F(PushedBox, ArrowsTurnInWorldSpaceAlongTheUpDirection) {
  engine().input().setKey(Key::RightArrow, true);
  frames(60);
  EXPECT_NEAR(yawOf(*box), 10, 0.1f);
  engine().input().setKey(Key::LeftArrow, true);
  frames(60);
  EXPECT_NEAR(yawOf(*box), 10, 0.1f);
  engine().input().setKey(Key::RightArrow, false);
  frames(120);
  EXPECT_NEAR(yawOf(*box), -10, 0.1f);
  EXPECT_EQ(body->velocity(), Vec3{});
}

TEST_F(EngineFixture, IdleComponentsLoadByNameAndLeaveTheirObjectAlone) {
  test_support::registerKinds<game::Test, game::TimedEffectRemoval>();
  engine().openScene("Demo", [](platform::Engine& e) {
    platform::SceneLoader::loadSceneText(e, R"({"objects": [{"name": "Prop", "position": [1, 2, 3],
      "components": [{"kind": "Test"}, {"kind": "PEDestoryTimed"}]}]})",
                                         "demo.json");
  });
  platform::SceneObject* prop = engine().find("Prop");
  ASSERT_NE(prop, nullptr);
  ASSERT_EQ(prop->components().size(), 2u);
  frames(30);
  EXPECT_EQ(engine().find("Prop"), prop);
  EXPECT_EQ(prop->position(), (Vec3{1, 2, 3}));
}

}  // namespace
