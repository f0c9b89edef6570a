// Fingers on the desktop backend (the browser's touches arrive the same way): the first finger
// is the pointer, other fingers press nothing, and the mouse click a browser makes of a tap is
// not a second press.
#include <SDL2/SDL.h>

#include "desktop_fixture.h"

namespace {

using platform::desktop::DesktopBackend;

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

class Touch : public DesktopGame {
 protected:
  // Pushes the events, runs a frame: whether pointer 0 was pressed in it (outside the buttons,
  // which take their presses themselves).
  bool pressedBy(std::initializer_list<SDL_Event> events) {
    for (SDL_Event e : events) SDL_PushEvent(&e);
    engine().frame();
    return engine().input().pointer(0).pressed;
  }
};

TEST_F(Touch, TheFirstFingerIsThePointerAndASecondPressesNothing) {
  openRace();
  platform::SceneObject* play = engine().findPath("Canvas/GamePanel/playeButton");
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(pressedBy({finger(SDL_FINGERDOWN, 7, 0.2f, 0.2f)}));
  const float heldX = engine().input().pointer(0).x;
  EXPECT_FALSE(pressedBy({finger(SDL_FINGERDOWN, 8, 0.5f, 0.79f)}));
  EXPECT_FALSE(pressedBy({finger(SDL_FINGERMOTION, 8, 0.6f, 0.79f)}));
  EXPECT_EQ(engine().input().pointer(0).x, heldX) << "the second finger moved the pointer";
  EXPECT_FALSE(pressedBy({finger(SDL_FINGERUP, 8, 0.6f, 0.79f)}));
  EXPECT_FALSE(engine().input().pointer(0).released) << "the second finger released the first";
  pressedBy({finger(SDL_FINGERUP, 7, 0.2f, 0.2f)});
  EXPECT_TRUE(engine().input().pointer(0).released);
  engine().frame();
  EXPECT_TRUE(play->activeInHierarchy()) << "the second finger pressed play";
  // With the first finger up, the next finger down is the pointer (the button takes it).
  pressedBy({finger(SDL_FINGERDOWN, 8, 0.5f, 0.79f)});
  pressedBy({finger(SDL_FINGERUP, 8, 0.5f, 0.79f)});
  engine().frame();
  EXPECT_FALSE(play->activeInHierarchy()) << "the one finger on play did not press it";
}

TEST_F(Touch, TheMouseClickOfATapIsNotASecondPress) {
  openRace();
  const int w = window().screenWidth(), h = window().screenHeight();
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window().window().window(), &ww, &wh);
  // The tap lifts at the window's middle; the browser's click comes there at once.
  const int midX = ww / 2, midY = wh / 2;
  EXPECT_TRUE(pressedBy({finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)}));
  pressedBy({finger(SDL_FINGERUP, 3, 0.5f, 0.5f)});
  EXPECT_FALSE(pressedBy({mouse(SDL_MOUSEBUTTONDOWN, midX, midY)})) << "the copied click pressed";
  pressedBy({mouse(SDL_MOUSEBUTTONUP, midX, midY)});
  // A click of its own, elsewhere, presses at once; so does one where the tap was, later.
  EXPECT_TRUE(pressedBy({mouse(SDL_MOUSEBUTTONDOWN, midX / 2, midY / 2)}));
  pressedBy({mouse(SDL_MOUSEBUTTONUP, midX / 2, midY / 2)});
  SDL_Delay(DesktopBackend::kTapCopyMs + 50);
  EXPECT_TRUE(pressedBy({mouse(SDL_MOUSEBUTTONDOWN, midX, midY)}));
  EXPECT_NEAR(engine().input().pointer(0).x, static_cast<float>(w) / 2, 2.0f);
  EXPECT_NEAR(engine().input().pointer(0).y, static_cast<float>(h) / 2, 2.0f);
}

}  // namespace
