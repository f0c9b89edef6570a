#pragma once
// Keyboard, axis and pointer state as the backend last reported it.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Key {
  Escape,
  Space,
  W,
  A,
  S,
  D,
  E,
  Q,
  LeftShift,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Return,
  Count
};

// A mouse or a finger on the screen, in pixels of the window's drawable area from its top-left
// corner. The mouse and the first finger are pointer 0.
struct Pointer {
  float x = 0;
  float y = 0;
  bool held = false;      // the button is down or the finger on the screen
  bool pressed = false;   // went down during this frame's input
  bool released = false;  // went up during this frame's input
};

class Input {
 public:
  static constexpr int kPointers = 4;
  bool getKey(Key k) const { return held_[index(k)]; }
  bool getKeyDown(Key k) const { return held_[index(k)] && !heldBefore_[index(k)]; }
  // Raw axis value in -1..1 ("Horizontal", "Vertical", "Mouse X", "Mouse Y"); 0 when unknown.
  float getAxisRaw(std::string_view axis) const;

  // Pointer `i` (0 to kPointers - 1); an out-of-range index reads as a pointer never used.
  const Pointer& pointer(int i) const;
  // The window or the page lost the player's attention during this frame's input: its focus
  // went to another window, or it was hidden or minimised.
  bool focusLost() const { return focusLost_; }

  // Backend side.
  void setKey(Key k, bool held) { held_[index(k)] = held; }
  void movePointer(int i, float x, float y);
  void pressPointer(int i, float x, float y);
  void releasePointer(int i, float x, float y);
  void setAxis(std::string_view axis, float value);
  void loseFocus() { focusLostPending_ = true; }
  // Engine side, around the backend's pollInput(): a key is "down" in the one frame whose input
  // first saw it held, whether the backend set it while polling (desktop) or a caller set it
  // between frames (headless console, tests).
  void beginFrame() {
    heldBefore_ = heldAtLastRead_;
    for (Pointer& p : pointers_) p.pressed = p.released = false;
  }
  void endPoll() {
    heldAtLastRead_ = held_;
    focusLost_ = focusLostPending_;
    focusLostPending_ = false;
  }

 private:
  static size_t index(Key k) { return static_cast<size_t>(k); }
  std::array<bool, static_cast<size_t>(Key::Count)> held_{};
  std::array<bool, static_cast<size_t>(Key::Count)> heldBefore_{};
  std::array<bool, static_cast<size_t>(Key::Count)> heldAtLastRead_{};
  std::vector<std::pair<std::string, float>> axes_;
  std::array<Pointer, kPointers> pointers_{};
  bool focusLost_ = false;
  bool focusLostPending_ = false;
};

}  // namespace platform
