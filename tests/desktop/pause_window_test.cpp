// The window's part in the pause: a lost focus or a minimised window pauses a race that is on,
// and a hidden window is not drawn.
#include <SDL2/SDL.h>

#include "apps/press_button.h"
#include "desktop/desktop_fixture.h"

namespace {

void pushWindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

TEST_F(DesktopGame, ALostFocusOrAMinimisedWindowPausesTheRace) {
  openRace();
  ASSERT_TRUE(app::pressButton(engine(), "playeButton").empty());
  engine().frame();
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  engine().frame();
  EXPECT_TRUE(engine().paused());
  ASSERT_TRUE(app::pressButton(engine(), "ResumeButton").empty());
  engine().frame();
  EXPECT_FALSE(engine().paused());

  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  engine().frame();
  EXPECT_TRUE(engine().paused());
  // Minimised: the frames draw nothing (no draw call), until the window is back.
  engine().frame();
  EXPECT_EQ(window().drawCallsLastFrame(), 0);
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  engine().frame();
  EXPECT_GT(window().drawCallsLastFrame(), 0);
  EXPECT_TRUE(engine().paused()) << "the player resumes, not the window";
}

}  // namespace
