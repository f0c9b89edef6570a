// The demo scene in the window, driven the way a player drives it: key and mouse events into
// the window's event queue, read by the backend at the start of a frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include "desktop_fixture.h"
#include "platform/animation/animator.h"
#include "presentation/camerarotate.h"
#include "presentation/charactermove.h"

namespace {

// Opens the demo scene with the character standing still, then lets each test queue events and run
// frames. An event has no effect until a frame runs, so every key or mouseMotion call needs a
// frame after it.
class DemoInWindow : public DesktopGame {
 protected:
  void SetUp() override {
    DesktopGame::SetUp();
    // A skip in the base SetUp only returns from that function. Without this check the lines below
    // would use a session_ that was never made.
    if (IsSkipped()) return;
    session_->openFirstScene("Demo");
    engine().runSeconds(2.0);
    // Allows up to 60 more frames, one second at 1/60 s each, for the scene change to finish.
    for (int i = 0; i < 60 && engine().sceneName() != "Demo"; ++i) engine().frame();
    ASSERT_EQ(engine().sceneName(), "Demo");
    engine().runSeconds(0.5);  // the character settles on the ground
    move = engine().findObjectOfType<game::charactermove>();
    ASSERT_NE(move, nullptr);
  }
  // Queues one press or release. The key counts as held over the following frames until its
  // release is queued, so a test must pair the two.
  void key(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  // Queues a relative movement of dx pixels; the absolute position is set to agree with it.
  void mouseMotion(int dx) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 270 + dx;
    e.motion.y = 480;
    e.motion.xrel = dx;
    SDL_PushEvent(&e);
  }
  std::string state() const { return move->anim->currentStateName(); }
  float axis(const char* name) { return engine().input().getAxisRaw(name); }

  game::charactermove* move = nullptr;
};

TEST_F(DemoInWindow, KeysWalkRunAndJumpTheCharacter) {
  const platform::Vec3 start = move->object().position();
  key(SDLK_w, true);
  engine().runSeconds(0.5);
  EXPECT_EQ(axis("Vertical"), 1.0f);
  EXPECT_EQ(state(), "Walk");
  key(SDLK_LSHIFT, true);
  engine().runSeconds(0.5);
  EXPECT_EQ(state(), "Run");
  EXPECT_GT(platform::distance(move->object().position(), start), 0.6f);
  // W and Shift are still down here, which is what makes this a running jump.
  key(SDLK_SPACE, true);
  engine().runSeconds(0.1);
  EXPECT_EQ(state(), "TK_IP_runjump") << "a running jump, not the standing one";
  key(SDLK_SPACE, false);
  key(SDLK_LSHIFT, false);
  key(SDLK_w, false);
  engine().runSeconds(2.0);
  EXPECT_EQ(axis("Vertical"), 0.0f);
  EXPECT_EQ(state(), "Idle");

  key(SDLK_s, true);
  engine().runSeconds(0.5);
  EXPECT_EQ(axis("Vertical"), -1.0f);
  EXPECT_EQ(state(), "WalkBack");
  key(SDLK_s, false);
  key(SDLK_d, true);
  // One frame is enough for a raw axis, which goes straight to 1, 0 or -1 without easing.
  engine().frame();
  EXPECT_EQ(axis("Horizontal"), 1.0f);
  key(SDLK_d, false);
  key(SDLK_a, true);
  engine().frame();
  EXPECT_EQ(axis("Horizontal"), -1.0f);
  key(SDLK_a, false);
  engine().frame();
  EXPECT_EQ(axis("Horizontal"), 0.0f);
}

TEST_F(DemoInWindow, TheMouseTurnsTheCamera) {
  auto* turn = engine().findObjectOfType<game::camerarotate>();
  ASSERT_NE(turn, nullptr);
  const platform::Quat before = turn->object().localRotation();
  mouseMotion(20);
  engine().frame();
  // 20 pixels at 0.1 would be 2, yet 1 is expected: the axis stops at 1. The 3 pixels further down
  // stay under that limit and give -0.3.
  EXPECT_EQ(axis("Mouse X"), 1.0f) << "20 pixels to the right, 0.1 a pixel";
  const platform::Quat after = turn->object().localRotation();
  EXPECT_GT(std::fabs(before.y - after.y), 1e-4f) << "the camera turned";
  engine().frame();
  EXPECT_EQ(axis("Mouse X"), 0.0f) << "no movement this frame";
  EXPECT_EQ(turn->object().localRotation(), after) << "and no further turn";
  mouseMotion(-3);
  engine().frame();
  EXPECT_NEAR(axis("Mouse X"), -0.3f, 1e-6);
}

}  // namespace
