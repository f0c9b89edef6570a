// The moment of a win, in the race scene as shipped: as the player's runner crosses the line the
// win sound starts and a burst of confetti is drawn over the runner, in the race camera's view,
// and it plays on while the stopped game shows the end panel, then ends.
#include <gtest/gtest.h>

#include "apps/game_session.h"
#include "apps/press_button.h"
#include "apps/race_run.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/core/engine.h"
#include "platform/effects/audio_source.h"
#include "platform/effects/particle_system.h"
#include "progress/saved_progress.h"
#include "race/game_manager.h"

namespace {

using platform::Vec3;

// The particle quads in the race camera's list of the next frame: how many lie within 6 m of
// `at` and inside the picture.
int quadsSeen(platform::Engine& engine, platform::HeadlessBackend& backend, const Vec3& at) {
  backend.recording().keepDrawLists(true);
  engine.frame();
  backend.recording().keepDrawLists(false);
  int seen = 0;
  for (const platform::DrawList& list : backend.recording().drawLists())
    for (const platform::DrawParticle& p : list.particles) {
      const Vec3 c{p.center[0], p.center[1], p.center[2]};
      if (platform::distance(c, at) > 6) continue;
      const platform::Mat4& m = list.view.viewProj;
      float clip[4];
      for (int r = 0; r < 4; ++r)
        clip[r] = m.at(r, 0) * c.x + m.at(r, 1) * c.y + m.at(r, 2) * c.z + m.at(r, 3);
      if (clip[3] > 0 && std::abs(clip[0]) < clip[3] && std::abs(clip[1]) < clip[3]) ++seen;
    }
  return seen;
}

TEST(WinBurst, TheWinIsMetWithItsSoundAndABurstOverTheRunnerThatPlaysOnThroughTheEndPanel) {
  app::GameSession session(ROOFTOP_TEST_ASSETS, 3, platform::AdPolicy::Close);
  platform::Engine& engine = session.engine();
  auto* backend = dynamic_cast<platform::HeadlessBackend*>(&session.backend());
  ASSERT_TRUE(backend);
  game::setLevelNo(session.prefs(), 1);
  game::GameManager::ResetRaceStatics();
  session.openFirstScene();
  ASSERT_TRUE(app::RaceRun::openRaceScene(engine));
  ASSERT_EQ(app::pressButton(engine, "playeButton"), "");
  platform::SceneObject* burst = engine.find("completeparticle");
  platform::SceneObject* player = engine.find("Player");
  ASSERT_TRUE(burst && player);
  auto* effect = burst->getComponent<platform::ParticleSystem>();
  auto* sound = burst->getComponent<platform::AudioSource>();
  ASSERT_TRUE(effect && sound);

  for (double t = 0; t < 90 && engine.time().timeScale() > 0; t += 0.1) {
    EXPECT_FALSE(effect->isPlaying()) << "the burst before the line, at " << t << " s";
    engine.runSeconds(0.1);
  }
  ASSERT_EQ(engine.time().timeScale(), 0) << "the race did not end";
  ASSERT_TRUE(engine.findPath("Canvas/EndPanel/WinPanel")) << "stage 1 on seed 3 is a win";
  EXPECT_TRUE(sound->isPlaying()) << "the win sound";
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_LT(platform::distance(burst->position(), player->position()), 1.0f);
  const int atTheLine = quadsSeen(engine, *backend, player->position());

  // The game stands still behind the end panel; the burst runs on real time.
  engine.runSeconds(1.0);
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_GT(effect->elapsed(), 0.9f);
  const int aSecondOn = quadsSeen(engine, *backend, player->position());
  engine.runSeconds(1.5);
  EXPECT_FALSE(effect->isPlaying()) << "the burst ends";
  // What stays is the stopped race's own dust and sparkles: the burst was 20 quads or more.
  const int after = quadsSeen(engine, *backend, player->position());
  EXPECT_GE(atTheLine - after, 20);
  EXPECT_GE(aSecondOn - after, 20);
  game::GameManager::ResetRaceStatics();
}

}  // namespace
