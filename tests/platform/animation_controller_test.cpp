// Controllers and clips on real scene objects: transitions, triggers, poses, cross-fades, time.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/animation/animation_library.h"
#include "platform/animation/animator.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/rendering/camera.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"
#include "support/temp_path.h"

using platform::Animator;
using platform::SceneObject;

namespace {

// "Arm" swings its rotation about x from 0 to 90 degrees over 1 s; "Rise" moves it up 2 in 1 s.
constexpr const char* kSwing = R"({"loop": true, "curves": [
    {"path": "Arm", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [90, 0, 0]]]}]})";
// Without "loop" this clip clamps: past 1 s the height stays at 2. It has no rotation curve, and
// the swing has no position curve, so going from one to the other also shows what becomes of a
// property the new clip leaves alone.
constexpr const char* kRise = R"({"curves": [
    {"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]]]}]})";
// Curves without a "path" act on the Animator's own object, the one with "Badge" on its child of
// that name. activeSelf is a bool with nothing between its two keys, so the test looks at it well
// before 0.25 s and well after.
constexpr const char* kFade = R"({"curves": [
    {"property": "CanvasGroup.alpha", "keys": [[0, 0], [0.5, 1]]},
    {"property": "Image.color", "keys": [[0, [1, 0, 0, 1]], [0.5, [0, 0, 1, 1]]]},
    {"path": "Badge", "property": "activeSelf", "keys": [[0, false], [0.25, true]]}]})";

// The default Speed of 0.25 is below the 0.5 threshold, so a fresh rig rests in Idle. "Held" plays
// the same clip as "Rise" but has no transition to Done, which lets a test run far past the clip's
// end. Swing to Rise is the one move with a "duration", hence the one that cross-fades.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "Go", "type": "trigger"},
    {"name": "Up", "type": "bool"},
    {"name": "Speed", "type": "float", "default": 0.25},
    {"name": "Mode", "type": "int"}],
  "layers": [{"name": "Base", "initialState": "Idle", "states": [
      {"name": "Idle"},
      {"name": "Swing", "clip": "test/swing.json"},
      {"name": "Rise", "clip": "test/rise.json"},
      {"name": "Fast", "clip": "test/swing.json", "speed": 2},
      {"name": "Done"},
      {"name": "Held", "clip": "test/rise.json"}],
    "transitions": [
      {"from": "Idle", "to": "Swing", "conditions": [{"parameter": "Go"}]},
      {"from": "Idle", "to": "Rise", "conditions": [{"parameter": "Up", "is": true}]},
      {"from": "Idle", "to": "Fast", "conditions": [{"parameter": "Speed", "greater": 0.5}]},
      {"from": "Idle", "to": "Done", "conditions": [{"parameter": "Mode", "equals": 3}]},
      {"from": "Rise", "to": "Done", "exitTime": 1},
      {"from": "Swing", "to": "Rise", "conditions": [{"parameter": "Up", "is": true}],
       "duration": 0.5},
      {"anyState": true, "to": "Idle", "conditions": [{"parameter": "Mode", "equals": 9}]}]}]})";

// Reads the arm's height in both frame hooks; "Lift" (a timer) sets the bool "Up".
class PoseWatcher : public platform::Component {
  ROOFTOP_COMPONENT(PoseWatcher)
 public:
  // Both pointers must be set before the next frame runs: the two hooks go through arm, and Lift
  // goes through animator, without testing them.
  SceneObject* arm = nullptr;
  Animator* animator = nullptr;
  // The clip yields heights from 0 to 2, so -1 marks a hook that has not run and cannot pass for
  // the expected 0.
  float inUpdate = -1;
  float inLateUpdate = -1;
  void update() override { inUpdate = arm->localPosition().y; }
  void lateUpdate() override { inLateUpdate = arm->localPosition().y; }
  void Lift() { animator->setBool("Up", true); }
};
ROOFTOP_DEFINE_COMPONENT(PoseWatcher)
void PoseWatcher::describe(platform::Describe<PoseWatcher>& d) {
  d.method("Lift", &PoseWatcher::Lift);
}

// Holds the rig a test works on: make builds it, and arm and armPitch read its pose back. Time
// moves in two ways. frames(n) runs whole engine frames of 1/60 s, with hooks and timers;
// Animator::advance steps one animator by a chosen amount without running a frame, which keeps
// expected angles and heights exact.
class AnimationControllerTest : public EngineFixture {
 protected:
  void SetUp() override {
    auto& lib = engine().animations();
    // Clips go in before the controller that names them: addController refuses a state whose clip
    // cannot be read.
    lib.addClip("test/swing.json", kSwing);
    lib.addClip("test/rise.json", kRise);
    lib.addClip("test/fade.json", kFade);
    lib.addController("test/controller.json", kController);
  }

  // Opens a scene with "Model" and its child "Arm", the name the curves' paths look for under the
  // Animator. The controller is named before the first frame because that frame binds it. Calling
  // this again builds a new rig and points arm at it, so armPitch then reads the latest one.
  Animator& make(const std::string& controller = "test/controller.json") {
    Animator* out = nullptr;
    engine().openScene("Test", [&](platform::Engine& e) {
      SceneObject& root = e.createObject("Model");
      arm = &e.createObject("Arm", &root);
      out = &root.addComponent<Animator>();
      out->controller = controller;
    });
    frames(1);  // binds and takes the first step
    return *out;
  }

  // In degrees, like the keys of the swing clip.
  float armPitch() const { return arm->localRotation().toEuler().x; }
  int hash(const char* s) const { return Animator::stringToHash(s); }

  // Null until make has run; armPitch must not be called before that.
  SceneObject* arm = nullptr;
};

TEST_F(AnimationControllerTest, ParametersStartAtTheControllersDefaults) {
  Animator& a = make();
  EXPECT_EQ(a.getFloat("Speed"), 0.25f);
  EXPECT_FALSE(a.getBool("Up"));
  EXPECT_EQ(a.currentStateName(), "Idle");
  EXPECT_EQ(a.currentStateHash(), hash("Idle"));
}

// A table of single changes to a rig at rest in Idle. The last two cases pin the near misses:
// "greater" is strict, so a Speed of exactly 0.5 does not pass 0.5, and "equals" 3 is not met by
// 2.
TEST_F(AnimationControllerTest, TransitionsByTriggerBoolFloatAndInt) {
  struct Case {
    const char* name;
    // A plain function pointer is enough since the lambdas below capture nothing.
    void (*set)(Animator&);
    const char* state;
  } cases[] = {
      {"trigger", [](Animator& a) { a.setTrigger("Go"); }, "Swing"},
      {"bool", [](Animator& a) { a.setBool("Up", true); }, "Rise"},
      {"float", [](Animator& a) { a.setFloat("Speed", 0.75f); }, "Fast"},
      {"int", [](Animator& a) { a.setInteger("Mode", 3); }, "Done"},
      {"float below", [](Animator& a) { a.setFloat("Speed", 0.5f); }, "Idle"},
      {"int other", [](Animator& a) { a.setInteger("Mode", 2); }, "Idle"},
  };
  for (const Case& c : cases) {
    // A new rig per case starts from the default parameters, so a value set by one case cannot
    // open a transition in the next.
    Animator& a = make();
    c.set(a);
    frames(1);
    EXPECT_EQ(a.currentStateName(), c.state) << c.name;
  }
}

TEST_F(AnimationControllerTest, ATriggerStaysSetUntilATransitionConsumesItOnce) {
  Animator& a = make();
  a.setBool("Up", true);
  frames(1);
  ASSERT_EQ(a.currentStateName(), "Rise");
  a.setTrigger("Go");  // no transition out of Rise tests it
  frames(1);
  EXPECT_TRUE(a.triggerSet("Go"));

  // Up is cleared first because Idle also has a transition on it, and Rise is not where the rig
  // should go next.
  a.setBool("Up", false);
  a.setInteger("Mode", 9);  // back to Idle through the any-state transition
  // Go is still set and Idle has a move for it, yet the rig ends this frame in Idle: the step that
  // enters a state does not also leave it.
  frames(1);
  ASSERT_EQ(a.currentStateName(), "Idle");
  // With Mode left at 9 the any-state move would go on holding and keep claiming Idle, so the move
  // on Go would not get its turn.
  a.setInteger("Mode", 0);
  frames(1);  // Idle -> Swing uses the trigger up
  EXPECT_EQ(a.currentStateName(), "Swing");
  EXPECT_FALSE(a.triggerSet("Go"));
  EXPECT_EQ(a.triggerCount("Go"), 1);

  a.setInteger("Mode", 9);
  frames(1);
  a.setInteger("Mode", 0);
  // The second frame gives a trigger that had wrongly survived another chance to fire.
  frames(2);
  EXPECT_EQ(a.currentStateName(), "Idle") << "a consumed trigger does not fire again";
}

TEST_F(AnimationControllerTest, ExitTimeWaitsForTheEndOfTheClip) {
  Animator& a = make();
  a.setBool("Up", true);
  frames(1);
  // No transition out of Rise tests Up, so clearing it shows that the state runs on without the
  // condition that started it.
  a.setBool("Up", false);
  ASSERT_EQ(a.currentStateName(), "Rise");
  frames(50);  // 50 frames of 1/60 s: not yet one second of Rise
  EXPECT_EQ(a.currentStateName(), "Rise");
  // The frame that enters Rise samples it at 0, so 50 more frames bring it to 50/60 = 0.83 of the
  // clip, and these 12 to 62/60 = 1.03, just past the exit time of 1.
  frames(12);
  EXPECT_EQ(a.currentStateName(), "Done");
}

TEST_F(AnimationControllerTest, ASampledPoseFollowsTheKeysAndLoops) {
  Animator& a = make();
  // play jumps to the state without any condition. The pitch is then 90 degrees times the clip
  // time: 0.5 s gives 45 and 0.75 s gives 67.5.
  a.play("Swing");
  a.advance(0.5f);
  EXPECT_NEAR(armPitch(), 45, 0.01);
  a.advance(0.25f);
  EXPECT_NEAR(armPitch(), 67.5, 0.01);
  // The clock wraps to 0.25 s, and 0.25 x 90 = 22.5.
  a.advance(0.5f);  // 1.25 s into a looping one-second clip
  EXPECT_NEAR(armPitch(), 22.5, 0.01);

  a.play("Fast");  // twice the speed
  // 0.25 s at speed 2 is 0.5 s of the clip, hence 45 degrees.
  a.advance(0.25f);
  EXPECT_NEAR(armPitch(), 45, 0.01);

  a.play("Held");  // clamped clip: holds its last key; the rotation returns to its bound value
  a.advance(3);
  EXPECT_NEAR(arm->localPosition().y, 2, 1e-5);
  EXPECT_NEAR(armPitch(), 0, 1e-4);
}

TEST_F(AnimationControllerTest, CrossFadeWeightsTheTwoPoses) {
  Animator& a = make();
  a.play("Swing");
  a.advance(0.5f);  // pitch 45, height 0
  a.setBool("Up", true);
  // A step of 0 tests the transitions without moving any clock, so the fade can be seen at weight
  // 0. The current state is already the one being faded to, while the pose is still entirely
  // Swing's.
  a.advance(0);  // Swing -> Rise with a 0.5 s cross-fade, both times as they are
  ASSERT_EQ(a.currentStateName(), "Rise");
  EXPECT_EQ(a.fadeWeight(), 0.0f);
  EXPECT_NEAR(armPitch(), 45, 0.01);

  a.advance(0.25f);  // weight 0.5: Swing at 0.75 s (pitch 67.5), Rise at 0.25 s (height 0.5)
  EXPECT_NEAR(a.fadeWeight(), 0.5f, 1e-6);
  // Swing has no height curve, so the bound height 0 stands in for it: half of 0 plus half of 0.5
  // is 0.25.
  EXPECT_NEAR(arm->localPosition().y, 0.25f, 1e-5);
  EXPECT_NEAR(armPitch(), 33.75, 0.2);  // halfway between 67.5 and the bound 0

  // The fade has now lasted its full 0.5 s. Rise alone decides the pose, at 0.5 s of its own
  // clock: height 1 and the bound pitch.
  a.advance(0.25f);
  EXPECT_EQ(a.fadeWeight(), 1.0f);
  EXPECT_NEAR(arm->localPosition().y, 1.0f, 1e-5);
  EXPECT_NEAR(armPitch(), 0, 1e-3);
}

TEST_F(AnimationControllerTest, PlayByNameAndHashZeroRestartsTheState) {
  Animator& a = make();
  a.play("Swing");
  a.advance(0.5f);
  // A hash of 0 stands for the current state, whose clock starts over.
  a.play(0);
  EXPECT_EQ(a.currentStateName(), "Swing");
  EXPECT_EQ(a.normalizedTime(), 0.0f);
  // 0.1 s from the restart gives 9 degrees; had the clock run on from 0.5 s, it would be 54.
  a.advance(0.1f);
  EXPECT_NEAR(armPitch(), 9, 0.01);

  a.play(hash("Rise"));
  EXPECT_EQ(a.currentStateHash(), hash("Rise"));
  a.play("NoSuchState");  // logged; the state stays
  EXPECT_EQ(a.currentStateName(), "Rise");
  // Counts calls, not changes of state: Swing, the restart by 0, Rise, and the unknown name as
  // well.
  EXPECT_EQ(a.playCount(), 4);
}

// Disturbs everything rebind has to restore: a float, a trigger, the state and the pose. Speed 3
// or a leftover Go would each lead out of Idle, so both must be reset for the rig to rest there.
TEST_F(AnimationControllerTest, RebindReturnsToTheInitialStateDefaultsAndBoundPose) {
  Animator& a = make();
  a.setFloat("Speed", 3);
  a.setTrigger("Go");
  a.play("Rise");
  a.advance(0.5f);
  ASSERT_NEAR(arm->localPosition().y, 1, 1e-5);

  a.rebind();
  EXPECT_EQ(a.currentStateName(), "Idle");
  EXPECT_EQ(a.getFloat("Speed"), 0.25f);
  EXPECT_FALSE(a.triggerSet("Go"));
  EXPECT_EQ(arm->localPosition().y, 0.0f);
}

TEST_F(AnimationControllerTest, GameTimeStopsAtTimeScaleZeroUnscaledTimeRunsOn) {
  Animator& scaled = make();
  scaled.play("Rise");
  Animator* unscaled = nullptr;
  SceneObject* other = nullptr;
  {
    SceneObject& root = engine().createObject("Other");
    // The same child name as in the first rig. A path is resolved under the Animator's own object,
    // so the two arms move independently, and the fixture's arm still means the first.
    other = &engine().createObject("Arm", &root);
    unscaled = &root.addComponent<Animator>();
    unscaled->controller = "test/controller.json";
    unscaled->unscaledTime = true;
    // Called before this animator has seen a frame, so the controller has to be named first for
    // "Rise" to mean anything.
    unscaled->play("Rise");
  }
  engine().time().setTimeScale(0);
  // 30 frames are 0.5 s of unscaled time, which lifts the second arm by 0.5 x 2 = 1. The scaled
  // clock adds nothing, so the first stays at Rise's start.
  frames(30);
  EXPECT_EQ(arm->localPosition().y, 0.0f);
  EXPECT_NEAR(other->localPosition().y, 1.0f, 1e-3);
}

TEST_F(AnimationControllerTest, InterfaceFieldsAndActiveSelfFollowTheClip) {
  auto& lib = engine().animations();
  // Leaves out both "initialState" and the parameters: the only state, "Show", is the one that
  // plays.
  lib.addController("test/fade_controller.json",
                    R"({"layers": [{"states": [{"name": "Show", "clip": "test/fade.json"}]}]})");
  platform::CanvasGroup* group = nullptr;
  platform::Image* image = nullptr;
  SceneObject* badge = nullptr;
  engine().openScene("Ui", [&](platform::Engine& e) {
    SceneObject& display = e.createObject("CoinDisplay");
    group = &display.addComponent<platform::CanvasGroup>();
    // Alpha starts at 0 and the badge inactive, so any change seen later was written by the clip.
    group->alpha = 0;
    image = &display.addComponent<platform::Image>();
    badge = &e.createObject("Badge", &display);
    badge->setActive(false);
    auto& a = display.addComponent<Animator>();
    a.controller = "test/fade_controller.json";
  });
  // The initial state already moves in the first frame, unlike a state entered by a transition,
  // which is sampled at its start. Hence an alpha above 0 here, and 1 + 29 frames making exactly
  // the clip's 0.5 s.
  frames(1);
  EXPECT_GT(group->alpha, 0.0f);
  EXPECT_FALSE(badge->activeSelf());
  frames(29);  // half a second
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(image->color, (platform::Color{0, 0, 1, 1}));
  EXPECT_TRUE(badge->activeSelf());
}

TEST_F(AnimationControllerTest, TheSamePosesFromTwoRuns) {
  // 90 frames that pass through Idle, Swing from frame 10, the 0.5 s cross-fade from frame 40, and
  // Rise alone at the end, recording pitch and height for each frame.
  auto run = [this] {
    Animator& a = make();
    std::vector<float> pitches;
    for (int i = 0; i < 90; ++i) {
      if (i == 10) a.setTrigger("Go");
      if (i == 40) a.setBool("Up", true);
      frames(1);
      pitches.push_back(armPitch());
      pitches.push_back(arm->localPosition().y);
    }
    return pitches;
  };
  // Compared exactly, without a tolerance. Both runs share one engine, so anything the first left
  // behind that reached the second's poses would show.
  EXPECT_EQ(run(), run());
}

// Two bools that may hold at once, a trigger fired again while its state plays, a state that
// uses up a trigger it has no move for, a clock set by a parameter, and a fade cut short.
constexpr const char* kDeciding = R"({
  "parameters": [
    {"name": "Hang", "type": "bool"}, {"name": "Lean", "type": "bool"},
    {"name": "Hop", "type": "trigger"}, {"name": "Rate", "type": "float", "default": 1}],
  "layers": [{"initialState": "Idle", "states": [
      {"name": "Idle"},
      {"name": "Hang", "clip": "test/rise.json", "absorbs": ["Hop"]},
      {"name": "Lean", "clip": "test/swing.json"},
      {"name": "Hop", "clip": "test/rise.json", "speedParameter": "Rate"}],
    "transitions": [
      {"anyState": true, "to": "Hang", "conditions": [{"parameter": "Hang"}], "duration": 0.5},
      {"anyState": true, "to": "Lean", "conditions": [{"parameter": "Lean"}], "duration": 0.5},
      {"anyState": true, "to": "Hop", "conditions": [{"parameter": "Hop"}]},
      {"from": "Hang", "to": "Idle", "conditions": [{"parameter": "Hang", "is": false}]},
      {"from": "Lean", "to": "Idle", "conditions": [{"parameter": "Lean", "is": false}]},
      {"from": "Hop", "to": "Idle", "exitTime": 1}]}]})";

TEST_F(AnimationControllerTest, TheFirstAnyStateTransitionThatHoldsDecidesAndKeepsItsStatePlaying) {
  engine().animations().addController("test/deciding.json", kDeciding);
  Animator& a = make("test/deciding.json");
  // Lean is listed after Hang, so it has to be entered alone before Hang can overtake it.
  a.setBool("Lean", true);
  frames(2);
  ASSERT_EQ(a.currentStateName(), "Lean");
  a.setBool("Hang", true);  // both hold from here on: the first listed wins, once
  // Many frames are needed because a wrong choice shows over time: if Lean were taken whenever
  // Hang was already playing, the two states would alternate.
  for (int i = 0; i < 30; ++i) {
    frames(1);
    EXPECT_EQ(a.currentStateName(), "Hang") << "frame " << i;
  }
  // Entered in the first of the 30 frames and sampled at its start there.
  EXPECT_NEAR(a.normalizedTime(), 29.0f / 60, 1e-4) << "played on, never restarted";
}

TEST_F(AnimationControllerTest, AMoveFiredAgainWhileItPlaysOrWhereItHasNoPlaceIsNotPlayedLater) {
  engine().animations().addController("test/deciding.json", kDeciding);
  struct Case {
    const char* what;
    const char* hold;  // the bool held while "Hop" fires; "" for none
  } cases[] = {{"again during the hop", ""}, {"during a state that uses it up", "Hang"}};
  for (const Case& c : cases) {
    Animator& a = make("test/deciding.json");
    if (*c.hold) a.setBool(c.hold, true);
    a.setTrigger("Hop");
    frames(20);
    // The first case fires again about a third of the way through the hop; in the second, Hang is
    // listed before Hop and has held the rig since the start.
    a.setTrigger("Hop");
    frames(10);
    EXPECT_FALSE(a.triggerSet("Hop")) << c.what;
    if (*c.hold) a.setBool(c.hold, false);
    // 90 frames have passed by the end. A second hop kept back until the first ended, near frame
    // 60, or until Hang was released, at frame 30, would still be in its 60 frames here, and the
    // state would be Hop.
    frames(60);  // past the end of one hop
    EXPECT_EQ(a.currentStateName(), "Idle") << c.what;
  }
}

TEST_F(AnimationControllerTest, ASpeedParameterSetsTheStatesClock) {
  engine().animations().addController("test/deciding.json", kDeciding);
  struct Case {
    float rate;
    // Rate times 0.25 s over a one-second clip: 2 gives 0.5 and 0.5 gives 0.125. A rate that is
    // not a number gives 0.25, the same as a rate of 1, so it does not spoil the clock.
    float expected;  // the hop's normalised time after 0.25 s
  } cases[] = {{2, 0.5f}, {0.5f, 0.125f}, {std::nanf(""), 0.25f}};
  for (const Case& c : cases) {
    Animator& a = make("test/deciding.json");
    a.setFloat("Rate", c.rate);
    a.setTrigger("Hop");
    // Enters Hop at its start, so that the whole of the next 0.25 s counts on Hop's clock.
    a.advance(0);
    a.advance(0.25f);
    EXPECT_NEAR(a.normalizedTime(), c.expected, 1e-5) << c.rate;
  }
}

TEST_F(AnimationControllerTest, AFadeCutShortGoesOnFromThePoseAsShown) {
  engine().animations().addController("test/deciding.json", kDeciding);
  Animator& a = make("test/deciding.json");
  a.setBool("Lean", true);
  a.advance(0);      // Idle -> Lean over 0.5 s
  a.advance(0.25f);  // halfway: the swing's 22.5 degrees at half weight
  // Kept as measured, since the second fade has to start from this pose rather than from a
  // computed one.
  const float shown = armPitch();
  ASSERT_NEAR(shown, 11.25f, 0.05f);
  a.setBool("Hang", true);
  a.advance(0);  // Lean -> Hang over 0.5 s, cutting the first fade short
  EXPECT_NEAR(armPitch(), shown, 1e-3) << "no snap to where the first fade was going";
  // The old pose is frozen, so the pitch halves from 11.25 to about 5.6. A Lean still running
  // underneath would have reached 45 degrees by now and pulled the arm further.
  a.advance(0.25f);  // halfway from the pose as it was to Hang (no turn, 0.5 up)
  EXPECT_NEAR(armPitch(), shown / 2, 0.05f);
  EXPECT_NEAR(arm->localPosition().y, 0.25f, 1e-4);
  a.advance(0.25f);
  EXPECT_NEAR(armPitch(), 0, 1e-3);
  EXPECT_NEAR(arm->localPosition().y, 1.0f, 1e-4);
}

TEST_F(AnimationControllerTest, ARigPosedOnlyWhenSeenGoesOnUnposedOutOfSight) {
  Animator& a = make();
  a.onlyWhenSeen = true;
  SceneObject& eye = engine().createObject("Eye");
  eye.setPosition({0, 1, -5});  // looking along +z at the model
  auto& camera = eye.addComponent<platform::Camera>();
  a.setTrigger("Go");  // Idle -> Swing: the arm turns 90 degrees a second
  // The first frame enters Swing at its start, leaving 29 frames of 1.5 degrees, or 43.5.
  frames(30);
  EXPECT_NEAR(armPitch(), 29 * 1.5f, 0.5f) << "seen: posed every frame";

  // Each way of being out of sight comes with its undoing, so the cases can run one after another
  // on the same rig.
  struct Case {
    const char* what;
    void (*hide)(platform::Camera&, platform::HeadlessBackend&);
    void (*show)(platform::Camera&, platform::HeadlessBackend&);
  } cases[] = {
      {"camera turned away",
       [](platform::Camera& c, platform::HeadlessBackend&) {
         // Half a turn about the vertical makes the camera look along -z, with the model behind
         // it.
         c.object().setRotation(platform::Quat::axisAngle(platform::Vec3::up(), 180));
       },
       [](platform::Camera& c, platform::HeadlessBackend&) {
         c.object().setRotation(platform::Quat{});
       }},
      {"camera switched off",
       [](platform::Camera& c, platform::HeadlessBackend&) { c.setEnabled(false); },
       [](platform::Camera& c, platform::HeadlessBackend&) { c.setEnabled(true); }},
      {"nobody looks at the pictures",
       [](platform::Camera&, platform::HeadlessBackend& b) { b.setShowsPictures(false); },
       [](platform::Camera&, platform::HeadlessBackend& b) { b.setShowsPictures(true); }},
  };
  for (const Case& c : cases) {
    c.hide(camera, backend_);
    // The baseline is read one frame after hiding, so a pose written during the change itself does
    // not count against the case.
    frames(1);
    const long written = a.posesWritten();
    const float held = armPitch();
    const float time = a.normalizedTime();
    frames(12);
    EXPECT_EQ(a.posesWritten(), written) << c.what;
    EXPECT_EQ(armPitch(), held) << c.what << ": nothing written";
    // Swing's clip lasts one second, so 12 frames add 0.2. The difference holds across a loop
    // because normalizedTime is not wrapped: it runs on past 1.
    EXPECT_NEAR(a.normalizedTime() - time, 12.0f / 60, 1e-4) << c.what << ": the state goes on";
    c.show(camera, backend_);
    frames(1);
    // The wrap has to be done here. In the last case the time is 71/60, whose remainder 11/60
    // gives 16.5 degrees.
    const float expected = std::fmod(a.normalizedTime(), 1.0f) * 90;
    EXPECT_NEAR(armPitch(), expected, 0.5f) << c.what << ": the pose of this moment";
  }
}

TEST_F(AnimationControllerTest, BrokenFilesNameFileAndPlace) {
  auto& lib = engine().animations();
  struct Case {
    const char* text;
    // A fragment of the message that tells the place in the file and the reason; the file's name
    // is checked separately.
    const char* expected;
  } cases[] = {
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [
          {"from": "A", "to": "B", "exitTime": 1}]}]})",
       "layers[0].transitions[0].to: no state \"B\""},
      {R"({"layers": [{"states": [{"name": "A"}], "transitions": [
          {"from": "A", "to": "A", "conditions": [{"parameter": "Nope"}]}]}]})",
       "conditions[0].parameter: unknown parameter \"Nope\""},
      {R"({"layers": [{"states": [{"name": "A", "clip": "test/missing.json"}]}]})",
       "test/missing.json: cannot be read"},
      {R"({"parameters": [{"name": "Go", "type": "trigger"}],
          "layers": [{"states": [{"name": "A", "speedParameter": "Go"}]}]})",
       "states[0].speedParameter: \"Go\" is not a float"},
      {R"({"layers": [{"states": [{"name": "A", "speedParameter": "Rate"}]}]})",
       "states[0].speedParameter: unknown parameter \"Rate\""},
      {R"({"parameters": [{"name": "Up", "type": "bool"}],
          "layers": [{"states": [{"name": "A", "absorbs": ["Up"]}]}]})",
       "states[0].absorbs[0]: \"Up\" is not a trigger"},
      {R"({"layers": [{"states": [{"name": "A", "absorbs": [3]}]}]})",
       "states[0].absorbs[0]: expected the name of a trigger"},
  };
  for (const Case& c : cases) {
    try {
      lib.addController("test/broken.json", c.text);
      // Reached only if no exception came, which means the broken text was accepted.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const platform::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("test/broken.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  try {
    // The property is checked when the clip is added, so a misspelt one fails before any animator
    // plays it.
    lib.addClip("test/bad_clip.json",
                R"({"curves": [{"property": "CanvasGroup.nothing", "keys": [[0, 1]]}]})");
    ADD_FAILURE() << "accepted an unregistered property";
  } catch (const platform::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("curves[0].property"), std::string::npos) << e.what();
  }
}

TEST_F(AnimationControllerTest, AMissingControllerIsLoggedAndNothingMoves) {
  Animator& a = make("test/none.json");
  EXPECT_EQ(a.boundController(), nullptr);
  // With nothing bound, the hash still reads as that of "Idle", so callers comparing states get an
  // ordinary value.
  EXPECT_EQ(a.currentStateHash(), hash("Idle"));
  bool logged = false;
  for (const auto& line : engine().log().lines())
    logged = logged || line.find("test/none.json") != std::string::npos;
  EXPECT_TRUE(logged);
}

// A controller or clip that cannot be read leaves every animator on it still: each is logged,
// and the player sees the file named once on standard error, not once per runner.
TEST_F(AnimationControllerTest, ABrokenControllerIsToldOnceOnStandardErrorForAllItsAnimators) {
  // The process id keeps the name distinct between test processes running side by side; nothing
  // here creates the file.
  const std::string file = "test/gone-" + std::to_string(::getpid()) + ".json";
  std::ostringstream captured;
  // Standard error is diverted into captured until the old buffer is put back, which must happen
  // before captured is destroyed.
  std::streambuf* before = std::cerr.rdbuf(captured.rdbuf());
  engine().openScene("Test", [&](platform::Engine& e) {
    for (const char* name : {"Runner1", "Runner2", "Runner3"})
      e.createObject(name).addComponent<Animator>().controller = file;
  });
  // The second frame would bring out a message repeated on every attempt to bind.
  frames(2);
  std::cerr.rdbuf(before);
  const std::string told = captured.str();
  // One line break means one message for three animators.
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  EXPECT_NE(told.find("rooftop: animation: " + file), std::string::npos) << told;
  int logged = 0;
  for (const auto& line : engine().log().lines())
    logged += line.find("plays nothing: " + file) != std::string::npos;
  EXPECT_EQ(logged, 3);
}

TEST_F(AnimationControllerTest, SamplingRunsAfterTimersAndBeforeLateUpdate) {
  Animator& a = make();
  auto& watcher = engine().createObject("Watcher").addComponent<PoseWatcher>();
  // Set before any frame runs, since the watcher's hooks use them at once.
  watcher.arm = arm;
  watcher.animator = &a;
  frames(1);
  watcher.invoke(&PoseWatcher::Lift, 0);  // runs in this frame's timer phase, after update
  // In this frame update still sees the bound pose, then the timer sets Up. That the state is Rise
  // by the end of the same frame shows the animator stepped after the timers.
  frames(1);
  EXPECT_EQ(watcher.inUpdate, 0.0f);
  EXPECT_EQ(a.currentStateName(), "Rise");
  EXPECT_EQ(watcher.inLateUpdate, 0.0f) << "Rise is sampled at its start in the frame it begins";
  // Rise advances by 1/60 s at 2 units a second. update ran before that and still reads 0;
  // lateUpdate ran after it and reads 2/60.
  frames(1);
  EXPECT_EQ(watcher.inUpdate, 0.0f) << "update hooks see the last frame's pose";
  EXPECT_NEAR(watcher.inLateUpdate, 2.0f / 60, 1e-5) << "late hooks see this frame's pose";
}

// Clips are made once for the process, but a new library (the next race's engine) sees a clip
// file as it stands: rewritten to the same size, its new keys are the ones played.
TEST(AnimationLibraryFiles, AClipFileRewrittenBetweenEnginesIsMadeAnew) {
  const std::string dir = uniqueTempPath("clip_rewrite");
  std::filesystem::create_directories(dir);
  // Takes the time of the last key as text. "0.5" and "0.7" have the same length, so the file's
  // size alone cannot reveal the change.
  auto write = [&](const char* end) {
    // The stream is a temporary: it is closed at the end of this statement, so the text is on disk
    // before a library reads it.
    std::ofstream(dir + "/spin.json", std::ios::trunc)
        << R"({"curves": [{"path": "", "property": "scale", "keys": [[0, [1, 1, 1]], [)" << end
        << R"(, [2, 2, 2]]]}]})";
  };
  write("0.5");
  platform::AnimationLibrary first(dir);
  EXPECT_FLOAT_EQ(first.clip("spin.json").length(), 0.5f);
  platform::AnimationLibrary same(dir);
  // Compares addresses: two libraries hand out the very same clip object, not two equal ones.
  EXPECT_EQ(&same.clip("spin.json"), &first.clip("spin.json")) << "an unchanged file is shared";
  write("0.7");
  platform::AnimationLibrary second(dir);
  EXPECT_FLOAT_EQ(second.clip("spin.json").length(), 0.7f);
  // Asked again after the rewrite, the first library still answers with the old length, so a
  // running engine does not change its clips midway.
  EXPECT_FLOAT_EQ(first.clip("spin.json").length(), 0.5f) << "an engine keeps what it read";
}

}  // namespace
