// The follow camera's per-frame blend and the running sound started at creation.
#include <gtest/gtest.h>

#include "platform/effects/audio_source.h"
#include "player_course.h"
#include "runner/camera_follow.h"
#include "runner/fx_sound.h"

namespace {

using platform::Vec3;

// Tests call build() before camera(), because the rig takes root() as its target. Each call makes
// a new rig, so one test can compare two cameras side by side.
class CameraAndSound : public PlayerCourse {
 protected:
  // A camera rig at `from` following the runner (switched off, so it stays at the origin).
  game::CameraFollow& camera(const Vec3& from, float smoothSpeed, const Vec3& offset = {0, 3, -6}) {
    auto& rig = engine().createObject("CameraRig");
    rig.setPosition(from);
    auto& follow = rig.addComponent<game::CameraFollow>();
    follow.target = &root();
    follow.smoothSpeed = smoothSpeed;
    follow.offset = offset;
    return follow;
  }
};

struct BlendCase {
  float smoothSpeed;
  float fraction;  // of the way covered in one frame
};

TEST_F(CameraAndSound, CameraCoversAFixedFractionOfTheGapEachFrame) {
  // Blends outside 0 to 1 act as the nearer end: 2 arrives in one frame like 1, and -1 stays put
  // like 0. Unclamped, they would overshoot the goal or back away from it.
  const BlendCase cases[] = {{0.125f, 0.125f}, {0.5f, 0.5f}, {2, 1}, {-1, 0}};
  for (const auto& c : cases) {
    build();
    player().setEnabled(false);
    root().setPosition({1, 0, 10});
    game::CameraFollow& follow = camera({0, 0, 0}, c.smoothSpeed);
    SCOPED_TRACE(c.smoothSpeed);
    frames(1);
    // The target's position plus the default offset: (1, 0, 10) + (0, 3, -6).
    const Vec3 desired{1, 3, 4};
    EXPECT_VEC_NEAR(follow.object().position(), desired * c.fraction, 1e-5f);
    // Not scaled by the frame's duration: the next frame covers the same fraction again.
    frames(1);
    // The second frame covers its fraction of what is left: with 0.5, x goes 0, 0.5, 0.75; with
    // 0.125 it goes 0, 0.125, 0.234375.
    const Vec3 after = desired * c.fraction + (desired - desired * c.fraction) * c.fraction;
    EXPECT_VEC_NEAR(follow.object().position(), after, 1e-5f);
  }
}

TEST_F(CameraAndSound, FullBlendSitsExactlyAtTheOffsetAndNoBlendNeverMoves) {
  build();
  player().setEnabled(false);
  root().setPosition({0.1f, 0.7f, 13.3f});
  const Vec3 offset{0.3f, 2.9f, -6.1f};
  game::CameraFollow& full = camera({5.5f, 1.1f, -2.3f}, 1, offset);
  game::CameraFollow& none = camera({5.5f, 1.1f, -2.3f}, 0, offset);
  frames(3);
  // Compared without tolerance: from + (goal - from) * 1 can miss the goal by a rounding error
  // with decimals like these, and that would fail here.
  EXPECT_EQ(full.object().position(), root().position() + offset);
  EXPECT_EQ(none.object().position(), Vec3(5.5f, 1.1f, -2.3f));
}

TEST_F(CameraAndSound, CameraLeavesItsRotationAlone) {
  build();
  game::CameraFollow& follow = camera({0, 0, 0}, 0.5f);
  const auto tilt = platform::Quat::euler({20, 0, 0});
  follow.object().setRotation(tilt);
  frames(2);
  EXPECT_EQ(follow.object().rotation(), tilt);
}

class RunSound : public PlayerCourse {
 protected:
  game::FxSound& sound() {
    auto& o = engine().createObject("FxSound");
    auto& source = o.addComponent<platform::AudioSource>();
    // A known starting pitch: 1.4 later shows that the run sound was set up, 1 that the source was
    // left alone.
    source.pitch = 1;
    auto& fx = o.addComponent<game::FxSound>();
    fx.RunClip = platform::AudioClip{"run_loop"};
    return fx;
  }
};

TEST_F(RunSound, RunnerWithRunningDustStartsTheLoopingRunSound) {
  game::FxSound* fx = nullptr;
  game::Player& p = build([&](platform::Engine&) { fx = &sound(); });
  ASSERT_TRUE(fx->player);
  EXPECT_EQ(fx->player.get(), &p);
  platform::AudioSource& source = *fx->FxSounds;
  EXPECT_EQ(&source, fx->object().getComponent<platform::AudioSource>());
  EXPECT_EQ(source.clip, platform::AudioClip{"run_loop"});
  EXPECT_TRUE(source.isPlaying());
  EXPECT_TRUE(source.loop);
  EXPECT_FLOAT_EQ(source.pitch, 1.4f);
}

TEST_F(RunSound, RunnerWithoutRunningDustIsSilent) {
  game::FxSound* fx = nullptr;
  build([&](platform::Engine&) {
    // Cleared before the sound object is made, so FxSound meets a runner that has no running dust.
    player().Run = nullptr;
    fx = &sound();
  });
  platform::AudioSource& source = *fx->FxSounds;
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FALSE(source.clip);
  EXPECT_FALSE(source.loop);
  EXPECT_FLOAT_EQ(source.pitch, 1);
}

TEST_F(RunSound, NoRunnerInTheSceneIsSilentToo) {
  game::FxSound* fx = nullptr;
  // Opens the scene directly, without build() and its runner. FxSounds is still dereferenced
  // below, so the source has to be found even when there is no runner.
  engine().openScene("Test", [&](platform::Engine&) { fx = &sound(); });
  frames(1);
  EXPECT_FALSE(fx->player);
  EXPECT_FALSE(fx->FxSounds->isPlaying());
}

}  // namespace
