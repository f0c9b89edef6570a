// Particle effects and sound sources: play, stop, stopping by themselves, and hiding.
#include "platform/core/type_info.h"
#include "platform/effects/audio_source.h"
#include "platform/effects/particle_system.h"
#include "platform/scene_files/scene_loader.h"
#include "support/engine_fixture.h"

using platform::AudioSource;
using platform::ParticleSystem;
using platform::SceneObject;

namespace {

// Each test gets an effect on a child of `holder`, so it can be hidden through its parent. Time is
// moved by whole engine frames, and the sums below stay clear of the exact end to leave room for
// rounding.
class Effects : public EngineFixture {
 protected:
  // The fields are set inside the scene callback, so they are in place before the component
  // starts. It does not play by itself; each test calls play.
  ParticleSystem& particles(float duration, bool loop) {
    ParticleSystem* out = nullptr;
    engine().openScene("Test", [&](platform::Engine& e) {
      holder = &e.createObject("Holder");
      out = &e.createObject("Dust", holder).addComponent<ParticleSystem>();
      out->duration = duration;
      out->loop = loop;
    });
    frames(1);  // started and settled
    return *out;
  }
  SceneObject* holder = nullptr;
};

TEST_F(Effects, ParticlesStopByThemselvesAfterTheirDurationOfGameTime) {
  ParticleSystem& p = particles(0.5f, false);
  p.play();
  engine().runSeconds(0.4);
  EXPECT_TRUE(p.isPlaying());
  // 0.55 s in all, just past the 0.5 s duration.
  engine().runSeconds(0.15);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.playCount(), 1);
}

TEST_F(Effects, LoopingParticlesKeepPlayingUntilStopped) {
  ParticleSystem& p = particles(0.5f, true);
  p.play();
  // Six times the duration, so an effect that took no notice of `loop` would long have ended.
  engine().runSeconds(3);
  EXPECT_TRUE(p.isPlaying());
  p.stop();
  EXPECT_FALSE(p.isPlaying());
}

TEST_F(Effects, ParticlesHoldWhileGameTimeStands) {
  ParticleSystem& p = particles(0.5f, false);
  p.play();
  engine().time().setTimeScale(0);
  // Two seconds at scale 0 add nothing to the effect's age, though they are four times its
  // duration. The 0.6 s at scale 1 that follow must then end it.
  engine().runSeconds(2);
  EXPECT_TRUE(p.isPlaying());
  engine().time().setTimeScale(1);
  engine().runSeconds(0.6);
  EXPECT_FALSE(p.isPlaying());
}

TEST_F(Effects, PlayingAgainWhilePlayingGoesOnWithoutRestarting) {
  ParticleSystem& p = particles(0.5f, false);
  p.play();
  engine().runSeconds(0.3);
  p.play();
  EXPECT_EQ(p.playCount(), 1);
  // 0.3 and 0.25 make 0.55 s since the first play. Had the second call restarted the effect, it
  // would be only 0.25 s old and still playing.
  engine().runSeconds(0.25);
  EXPECT_FALSE(p.isPlaying());  // the first start's duration, not a fresh one
  p.play();
  EXPECT_EQ(p.playCount(), 2);
}

TEST_F(Effects, HiddenParticlesStopAndDoNotStart) {
  ParticleSystem& p = particles(5, false);
  p.play();
  // The parent is hidden, not the effect's own object, so the stop has to reach down to children.
  holder->setActive(false);
  EXPECT_FALSE(p.isPlaying());
  p.play();
  EXPECT_FALSE(p.isPlaying());
  // A play that is refused because the object is hidden is not counted.
  EXPECT_EQ(p.playCount(), 1);
}

TEST_F(Effects, ParticlesThatPlayOnAwakeStartWithTheScene) {
  platform::SceneLoader::loadSceneText(engine(), R"({"objects": [{"name": "Smoke",
      "components": [{"kind": "ParticleSystem", "fields": {"playOnAwake": true, "duration": 2}}]}]})",
                                       "scenes/smoke.json");
  // No frame is run, so the effect must have started during the load itself.
  auto* p = engine().find("Smoke")->getComponent<ParticleSystem>();
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->playCount(), 1);
}

TEST_F(Effects, AudioSourceKeepsClipLoopAndPitchAndPlaysOnlyWithAClipWhileShown) {
  platform::SceneLoader::loadSceneText(engine(), R"({"objects": [{"name": "Camera",
      "components": [{"kind": "AudioSource", "fields": {"clip": null, "volume": 0.5}}]}]})",
                                       "scenes/sound.json");
  SceneObject* camera = engine().find("Camera");
  auto* s = camera->getComponent<AudioSource>();
  s->play();
  EXPECT_FALSE(s->isPlaying());  // nothing to play

  s->clip = platform::AudioClip{"sounds/run.ogg"};
  s->play();
  // Loop and pitch are changed after play, while the source is already sounding, and must not stop
  // it.
  s->loop = true;
  s->pitch = 1.4f;
  EXPECT_TRUE(s->isPlaying());
  engine().runSeconds(1);
  EXPECT_TRUE(s->isPlaying());
  // Reads the fields back through the type information, where a clip is written as its plain path.
  EXPECT_EQ(AudioSource::staticType().field("clip")->write(*s), "sounds/run.ogg");
  EXPECT_EQ(AudioSource::staticType().field("pitch")->write(*s), 1.4f);

  camera->setActive(false);
  EXPECT_FALSE(s->isPlaying());
  camera->setActive(true);
  EXPECT_FALSE(s->isPlaying());  // hiding stopped it for good
  s->play();
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  // The two plays with a clip while shown are counted; the first call, with no clip, is not.
  EXPECT_EQ(s->playCount(), 2);
}

TEST_F(Effects, AnEffectPlaysTheSoundOnItsObjectAndAPanelSoundsAsItShows) {
  platform::SceneLoader::loadSceneText(engine(), R"({"objects": [
      {"name": "jump", "components": [{"kind": "ParticleSystem", "fields": {"duration": 0.4}},
          {"kind": "AudioSource", "fields": {"clip": "sounds/jump.wav"}}]},
      {"name": "LosePanel", "active": false, "components": [{"kind": "AudioSource",
          "fields": {"clip": "sounds/lose.wav", "playOnAwake": true}}]}]})",
                                       "scenes/sounds.json");
  frames(1);
  auto* jump = engine().find("jump")->getComponent<ParticleSystem>();
  auto* whoosh = engine().find("jump")->getComponent<AudioSource>();
  // The source has no "playOnAwake", so it stays silent until the effect beside it plays.
  EXPECT_EQ(whoosh->playCount(), 0);
  jump->play();
  jump->play();  // still playing: the effect goes on, and so does its one sound
  EXPECT_EQ(whoosh->playCount(), 1);
  // Past the effect's 0.4 s, so the next play is a new start and sounds again.
  engine().runSeconds(0.5);
  jump->play();
  EXPECT_EQ(whoosh->playCount(), 2);

  // The panel is the second object in the file, so it is the second root.
  SceneObject& panel = *engine().roots()[1];
  auto* sting = panel.getComponent<AudioSource>();
  EXPECT_EQ(sting->playCount(), 0);  // hidden at load: silent
  // The panel was inactive at load, so its "playOnAwake" takes effect only now, and already within
  // this call: no frame runs before the checks.
  panel.setActive(true);
  EXPECT_TRUE(sting->isPlaying());
  EXPECT_EQ(sting->playCount(), 1);
}

}  // namespace
