// A key press is "down" in exactly one frame, however the key reached the input.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/prefs/preferences.h"
#include "platform/runtime/local_services.h"

namespace {

using platform::Key;

// Holds Space from the given frame on, set while the engine polls input, as a window does.
class PressingBackend : public platform::HeadlessBackend {
 public:
  explicit PressingBackend(int pressFrame) : pressFrame_(pressFrame) {}
  void pollInput(platform::Input& input) override {
    if (++polls_ >= pressFrame_) input.setKey(Key::Space, true);
  }

 private:
  int pressFrame_;
  int polls_ = 0;
};

// The frames (counted from 1) in which Space read as pressed down.
std::vector<int> downFrames(platform::Backend& backend, int frames, int setBetweenFramesAt) {
  auto prefs = platform::makeMemoryPreferences();
  platform::LocalServices services;
  auto engine = platform::makeEngine(backend, *prefs, services, ROOFTOP_TEST_ASSETS);
  std::vector<int> down;
  for (int f = 1; f <= frames; ++f) {
    if (f == setBetweenFramesAt) engine->input().setKey(Key::Space, true);
    engine->frame();
    if (engine->input().getKeyDown(Key::Space)) down.push_back(f);
    EXPECT_EQ(engine->input().getKey(Key::Space), f >= 3) << "frame " << f;
  }
  return down;
}

TEST(Input, AKeyHeldFromAWindowsPollIsDownInItsFirstFrameOnly) {
  PressingBackend backend(3);
  EXPECT_EQ(downFrames(backend, 6, 0), std::vector<int>{3});
}

TEST(Input, AKeySetBetweenFramesIsDownInTheNextFrameOnly) {
  platform::HeadlessBackend backend;
  EXPECT_EQ(downFrames(backend, 6, 3), std::vector<int>{3});
}

}  // namespace
