// The shipped controllers and clips on the shipped models and scene: what the runner code's
// parameters make the rig do, the interface animations, the end-of-race camera move.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/rendering/camera.h"
#include "platform/scene_files/template.h"
#include "platform/ui/canvas_group.h"
#include "race/game_manager.h"
#include "support/engine_fixture.h"

namespace {

using platform::Animator;
using platform::SceneObject;

constexpr const char* kLeftThigh = "ROOT/TK/TK Pelvis/TK L Thigh";
constexpr const char* kRightThigh = "ROOT/TK/TK Pelvis/TK R Thigh";
constexpr const char* kLeftArm =
    "ROOT/TK/TK Pelvis/TK Spine/TK Spine1/TK Spine2/TK L Clavicle/TK L UpperArm";
constexpr const char* kRightArm =
    "ROOT/TK/TK Pelvis/TK Spine/TK Spine1/TK Spine2/TK R Clavicle/TK R UpperArm";
constexpr const char* kSpine = "ROOT/TK/TK Pelvis/TK Spine";
constexpr const char* kChest = "ROOT/TK/TK Pelvis/TK Spine/TK Spine1";
constexpr const char* kLeftHand =
    "ROOT/TK/TK Pelvis/TK Spine/TK Spine1/TK Spine2/TK L Clavicle/TK L UpperArm/TK L Forearm/TK L "
    "Hand";
constexpr const char* kRightHand =
    "ROOT/TK/TK Pelvis/TK Spine/TK Spine1/TK Spine2/TK R Clavicle/TK R UpperArm/TK R Forearm/TK R "
    "Hand";
constexpr const char* kLeftFoot = "ROOT/TK/TK Pelvis/TK L Thigh/TK L Calf/TK L Foot";
constexpr const char* kRightFoot = "ROOT/TK/TK Pelvis/TK R Thigh/TK R Calf/TK R Foot";

class ShippedAnimation : public EngineFixture {
 protected:
  // An outfit model as the runner wears it.
  Animator& rig(const char* file = "outfits/outfit_0.json") {
    engine().openScene("Rig", [&](platform::Engine& e) {
      model = &e.instantiate(e.templates().get(file), nullptr);
      // A rig is posed where a camera sees it.
      SceneObject& eye = e.createObject("Eye");
      eye.setPosition({0, 1, -5});
      eye.addComponent<platform::Camera>();
    });
    Animator* a = model->getComponent<Animator>();
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a->boundController(), nullptr) << file;
    return *a;
  }
  // Forward swing of a thigh or an arm, in degrees (negative x is forward on this rig).
  float forward(const char* bone) const {
    return -model->findPath(bone)->localRotation().toEuler().x;
  }
  SceneObject* model = nullptr;
};

TEST_F(ShippedAnimation, RunnerParametersDriveTheirStates) {
  struct Case {
    const char* what;
    void (*set)(Animator&);
    int frames;
    const char* state;
  } cases[] = {
      {"race start", [](Animator& a) { a.setFloat("Move", 2); }, 2, "Run"},
      {"jump", [](Animator& a) { a.setTrigger("Jump"), a.setBool("On Air", true); }, 2, "Jump"},
      {"boost jump", [](Animator& a) { a.setTrigger("Jump"), a.setFloat("Jump Float", 7); }, 2,
       "BoostJump"},
      {"slide", [](Animator& a) { a.setTrigger("Jump Over"), a.setFloat("Jump Over Float", 0); }, 2,
       "Slide"},
      {"vault", [](Animator& a) { a.setTrigger("Jump Over"), a.setFloat("Jump Over Float", 5); }, 2,
       "JumpOver"},
      {"climb", [](Animator& a) { a.setBool("Climb", true); }, 2, "Climb"},
      {"wall run left",
       [](Animator& a) { a.setBool("Wall Run L", true), a.setBool("On Air", true); }, 2,
       "WallRunL"},
      {"wall run right",
       [](Animator& a) { a.setBool("Wall Run R", true), a.setBool("On Air", true); }, 2,
       "WallRunR"},
      {"in the air", [](Animator& a) { a.setTrigger("Jump"), a.setBool("On Air", true); }, 40,
       "InAir"},
      {"fog fall", [](Animator& a) { a.setTrigger("Jump"), a.setBool("On Air", true); }, 160,
       "FogFall"},
      {"shop preview", [](Animator& a) { a.setTrigger("PreviewSkin"); }, 2, "PreviewSkin"},
  };
  for (const Case& c : cases) {
    Animator& a = rig();
    c.set(a);
    frames(c.frames);
    EXPECT_EQ(a.currentStateName(), c.state) << c.what;
  }
}

// The runner controller decides one state for each combination of the parameters it is given:
// from whichever state it is in, held parameters lead to one state that then plays on, never
// swapping back and forth nor restarting.
TEST_F(ShippedAnimation, EachCombinationOfRunnerParametersSettlesInOneState) {
  const char* starts[] = {"Idle", "Run", "Jump", "InAir", "Land", "Climb", "WallRunL", "WallRunR"};
  Animator& a = rig();
  int cases = 0;
  for (int bits = 0; bits < 64; ++bits) {
    const bool climb = bits & 1, left = bits & 2, right = bits & 4, onAir = bits & 8;
    const float move = (bits & 16) ? 3 : 0, groundSpeed = (bits & 32) ? 6 : 0;
    const bool moving = move > 0.5f || groundSpeed > 1;
    const char* expected = climb            ? "Climb"
                           : left && onAir  ? "WallRunL"
                           : right && onAir ? "WallRunR"
                           : onAir          ? "InAir"
                           : moving         ? "Run"
                                            : "Idle";
    for (const char* start : starts) {
      a.rebind();
      a.play(start);
      a.setBool("Climb", climb);
      a.setBool("Wall Run L", left);
      a.setBool("Wall Run R", right);
      a.setBool("On Air", onAir);
      a.setFloat("Move", move);
      a.setFloat("Ground Speed", groundSpeed);
      frames(50);  // through a jump and a landing, short of a fall into the fog
      const std::string settled = a.currentStateName();
      std::string what = std::string("from ") + start + ": climb " + std::to_string(climb) +
                         " left " + std::to_string(left) + " right " + std::to_string(right) +
                         " on air " + std::to_string(onAir) + " moving " + std::to_string(moving);
      EXPECT_EQ(settled, expected) << what;
      float last = a.normalizedTime();
      for (int i = 0; i < 30; ++i) {
        frames(1);
        ASSERT_EQ(a.currentStateName(), settled) << what << ", frame " << i;
        ASSERT_GT(a.normalizedTime(), last) << what << ": restarted at frame " << i;
        last = a.normalizedTime();
      }
      ++cases;
    }
  }
  EXPECT_EQ(cases, 64 * 8);
}

// A jump or a slide fired during a climb or a wall run is no move of the rig's there (the runner
// stays on its wall), and is not played afterwards either; one fired again during its own state
// is not played a second time after it.
TEST_F(ShippedAnimation, MovesFiredWhereTheyHaveNoPlaceAreUsedUp) {
  struct Case {
    const char* what;
    const char* hold;     // the bool held while the move fires
    const char* trigger;  // fired twice, a third of a second apart
    float value;          // "Jump Float" or "Jump Over Float"
    const char* during;   // the state shown meanwhile
    const char* after;    // once the bool is cleared (the rig on the ground, moving)
  } cases[] = {
      {"jump in a wall run", "Wall Run L", "Jump", 2, "WallRunL", "Land"},
      {"boost jump in a wall run", "Wall Run R", "Jump", 7, "WallRunR", "Land"},
      {"slide in a climb", "Climb", "Jump Over", 0, "Climb", "Run"},
      {"jump in a climb", "Climb", "Jump", 2, "Climb", "Run"},
      {"slide in a slide", "", "Jump Over", 0, "Slide", "Run"},
      {"vault in a vault", "", "Jump Over", 5, "JumpOver", "Run"},
  };
  for (const Case& c : cases) {
    Animator& a = rig();
    a.setFloat("Move", 3);
    frames(20);
    if (*c.hold) a.setBool(c.hold, true);
    a.setBool("On Air", *c.hold && std::string(c.hold) != "Climb");
    const std::string value = std::string(c.trigger) + " Float";
    for (int shot = 0; shot < 2; ++shot) {
      a.setFloat(value, c.value);
      a.setTrigger(c.trigger);
      for (int i = 0; i < 20; ++i) {
        frames(1);
        EXPECT_EQ(a.currentStateName(), c.during) << c.what << ", shot " << shot << ", frame " << i;
      }
    }
    if (*c.hold) a.setBool(c.hold, false);
    a.setBool("On Air", false);
    frames(1);
    if (*c.hold) {
      EXPECT_EQ(a.currentStateName(), c.after) << c.what;
    }
    frames(60);
    EXPECT_EQ(a.currentStateName(), "Run") << c.what << ": nothing is played late";
    EXPECT_FALSE(a.triggerSet(c.trigger)) << c.what;
  }
}

TEST_F(ShippedAnimation, TheRunCycleTurnsAtThePaceGiven) {
  struct Case {
    float pace;
    int leftSteps;  // the left leg's leads in two seconds
  } cases[] = {{1, 4}, {1.5f, 6}, {0.75f, 3}};
  for (const Case& c : cases) {
    rig("rivals/rival_model_2.json").setFloat("Move", 2);
    model->getComponent<Animator>()->setFloat("Pace", c.pace);
    frames(30);
    int leftSteps = 0;
    bool wasAhead = forward(kLeftThigh) > forward(kRightThigh);
    for (int i = 0; i < 120; ++i) {
      frames(1);
      const bool ahead = forward(kLeftThigh) > forward(kRightThigh);
      if (ahead && !wasAhead) ++leftSteps;
      wasAhead = ahead;
    }
    EXPECT_EQ(leftSteps, c.leftSteps) << "pace " << c.pace;
  }
}

// The moves as they look: a climb hand over hand against the face, knees drawn up in a jump, a
// hand on the crate of a vault. The runner's place is the rig's origin; the rules start a climb
// within 0.6 of the face, and a vault crate is 1 high.
TEST_F(ShippedAnimation, ClimbHandOverHandAgainstTheFace) {
  Animator& a = rig();
  a.setBool("Climb", true);
  frames(20);
  float leftAbove = 0, rightAbove = 0, nearest = 1;
  for (int i = 0; i < 48; ++i) {  // one reach of each hand
    frames(1);
    const float left = model->findPath(kLeftHand)->position().y;
    const float right = model->findPath(kRightHand)->position().y;
    leftAbove = std::max(leftAbove, left - right);
    rightAbove = std::max(rightAbove, right - left);
    nearest = std::min(nearest, 0.6f - model->findPath(kChest)->position().z);
  }
  EXPECT_GT(leftAbove, 0.2f) << "the left hand reaches above the right";
  EXPECT_GT(rightAbove, 0.2f) << "and then the right above the left";
  EXPECT_LT(nearest, 0.45f) << "metres between the chest's middle and a face 0.6 ahead";
}

TEST_F(ShippedAnimation, LegsTuckInTheAir) {
  Animator& a = rig();
  a.setFloat("Move", 3);
  frames(20);
  a.setTrigger("Jump");
  a.setBool("On Air", true);
  frames(40);  // past the take-off, in the air
  ASSERT_EQ(a.currentStateName(), "InAir");
  // Straight legs hang 0.8 below the hips; tucked, the feet come up to half that.
  const float hips = model->findPath("ROOT/TK/TK Pelvis")->position().y;
  for (const char* foot : {kLeftFoot, kRightFoot})
    EXPECT_LT(hips - model->findPath(foot)->position().y, 0.45f) << foot;
}

TEST_F(ShippedAnimation, AVaultPlantsAHandOnTheCrateAndLiftsTheFeetOverIt) {
  Animator& a = rig();
  a.setFloat("Move", 3);
  frames(20);
  a.setFloat("Jump Over Float", 5);
  a.setTrigger("Jump Over");
  float lowestHand = 10, feetWhenLowest = 0;
  for (int i = 0; i < 57; ++i) {  // the whole vault, 0.95 s
    frames(1);
    ASSERT_EQ(a.currentStateName(), "JumpOver") << "frame " << i;
    const float hand = model->findPath(kRightHand)->position().y;
    if (i > 18 && i < 45 && hand < lowestHand) {  // over the crate
      lowestHand = hand;
      feetWhenLowest = std::min(model->findPath(kLeftFoot)->position().y,
                                model->findPath(kRightFoot)->position().y);
    }
  }
  EXPECT_NEAR(lowestHand, 1.0f, 0.2f) << "the right hand on the crate's top";
  EXPECT_GT(feetWhenLowest, 0.8f) << "the feet swung up over it";
}

TEST_F(ShippedAnimation, ALandingGoesBackToTheRun) {
  Animator& a = rig();
  a.setFloat("Move", 2);
  a.setTrigger("Jump");
  a.setBool("On Air", true);
  frames(40);
  // Move is still 2, so once the landing has played the controller has a run to return to.
  a.setBool("On Air", false);
  frames(2);
  EXPECT_EQ(a.currentStateName(), "Land");
  frames(30);
  EXPECT_EQ(a.currentStateName(), "Run");
}

TEST_F(ShippedAnimation, TheRunCycleIsFourStepsASecondWithLegsOppositeTheArms) {
  Animator& a = rig("rivals/rival_model_2.json");
  a.setFloat("Move", 2);
  frames(30);  // well past the cross-fade into the run
  int leftSteps = 0;
  // Starting from the current lead means a left step already under way is not counted; only a
  // change from right to left adds one.
  bool wasForward = forward(kLeftThigh) > forward(kRightThigh);
  for (int i = 0; i < 60; ++i) {
    frames(1);
    const float left = forward(kLeftThigh), right = forward(kRightThigh);
    const bool leftAhead = left > right;
    if (leftAhead && !wasForward) ++leftSteps;
    wasForward = leftAhead;
    // Near the crossing the thighs are almost level and the lead is ambiguous, so the arms are
    // compared only when the legs are more than 20 degrees apart.
    if (std::fabs(left - right) > 20) {
      // The arm opposite the leading leg leads.
      EXPECT_EQ(forward(kRightArm) > forward(kLeftArm), leftAhead) << "frame " << i;
    }
    // The spine's sign is the reverse of the limbs': here positive x is the forward lean.
    EXPECT_GT(model->findPath(kSpine)->localRotation().toEuler().x, 4) << "leans forward";
  }
  EXPECT_EQ(leftSteps, 2) << "the left leg leads twice a second: four steps a second";
}

TEST_F(ShippedAnimation, StatesBlendWithoutASnap) {
  // At 60 frames a second no bone of the pelvis jumps more than a few degrees in one frame
  // while the runner goes through run, jump, air and landing.
  Animator& a = rig();
  a.setFloat("Move", 2);
  frames(20);
  platform::Quat last = model->findPath(kLeftThigh)->localRotation();
  float worst = 0;
  for (int i = 0; i < 120; ++i) {
    if (i == 10) a.setTrigger("Jump"), a.setBool("On Air", true);
    if (i == 60) a.setBool("On Air", false);
    frames(1);
    platform::Quat now = model->findPath(kLeftThigh)->localRotation();
    // The dot product gives the angle between two rotations. Its absolute value is taken because q
    // and -q are the same rotation, and min keeps rounding from pushing acos out of its domain. A
    // product of 0.9962 is about 10 degrees.
    float d = std::fabs(last.w * now.w + last.x * now.x + last.y * now.y + last.z * now.z);
    worst = std::max(worst, 2 * std::acos(std::min(1.0f, d)) * 57.2958f);
    last = now;
  }
  EXPECT_LT(worst, 20) << "degrees of the left thigh in one frame";
}

TEST_F(ShippedAnimation, TheCoinDisplayIsVisibleWithinSevenTenthsOfASecond) {
  platform::CanvasGroup* group = nullptr;
  Animator* a = nullptr;
  engine().openScene("Reveal", [&](platform::Engine& e) {
    SceneObject& display = e.createObject("CoinDisplay");
    group = &display.addComponent<platform::CanvasGroup>();
    group->alpha = 0;
    a = &display.addComponent<Animator>();
    a->controller = "animation/controllers/coin_display.json";
    // The display starts inactive and transparent, so the steps below have to bring it up from
    // hidden.
    display.setActive(false);
  });
  // The reveal: shown, rebound, enabled, played from its start.
  a->object().setActive(true);
  a->rebind();
  a->setEnabled(true);
  a->play(0);
  EXPECT_EQ(group->alpha, 0.0f);
  frames(42);  // 0.7 s
  EXPECT_GT(group->alpha, 0.0f);
  EXPECT_EQ(group->alpha, 1.0f) << "fully shown by then";
  EXPECT_EQ(a->object().localScale().x, 1.0f) << "the pop has settled";
}

TEST_F(ShippedAnimation, TheEndOfRaceCameraMovesWhileGameTimeIsStopped) {
  game::GameManager::ResetRaceStatics();
  engine().setSceneList({{"Loading", "scenes/loading.json"}, {"Main", "scenes/main.json"}});
  // Index 1 is Main in the list just set. The single frame after it lets the scene run once before
  // anything is looked up.
  engine().loadSceneNow(1);
  frames(1);
  SceneObject* rig = engine().findPath("CameraRig");
  ASSERT_NE(rig, nullptr);
  SceneObject* camera = rig->findChild("Main Camera");
  const platform::Vec3 before = camera->localPosition();
  frames(30);
  EXPECT_EQ(camera->localPosition(), before) << "switched off during the race";

  // With game time at zero, movement can only come from an Animator that advances on unscaled
  // time.
  engine().time().setTimeScale(0);
  rig->getComponent<Animator>()->setEnabled(true);
  frames(60);
  const float moved = platform::distance(camera->localPosition(), before);
  EXPECT_GT(moved, 3) << "the camera rises and swings round";
  // By now 240 frames, or 4 s, have been played since the Animator was enabled. The move must be
  // over, and 30 further frames may not shift the camera at all.
  frames(180);
  const platform::Vec3 end = camera->localPosition();
  frames(30);
  EXPECT_EQ(camera->localPosition(), end) << "it holds the last view";
}

TEST_F(ShippedAnimation, KeyIconsAndTheChestPlayTheirUnlockOnUnscaledTime) {
  for (const char* path :
       {"Canvas/EndPanel/WinPanel/Key1", "Canvas/EndPanel/WinPanel/WinChestBox"}) {
    game::GameManager::ResetRaceStatics();
    engine().setSceneList({{"Loading", "scenes/loading.json"}, {"Main", "scenes/main.json"}});
    engine().loadSceneNow(1);
    frames(1);
    SceneObject* icon = engine().findPath(path);
    ASSERT_NE(icon, nullptr) << path;
    // EndPanel and then WinPanel are switched on, since the icon sits below both.
    icon->parent()->parent()->setActive(true);
    icon->parent()->setActive(true);
    engine().time().setTimeScale(0);
    auto* a = icon->getComponent<Animator>();
    a->setBool("unlock", true);
    frames(1);
    EXPECT_EQ(a->currentStateName(), "Unlock") << path;
    bool popped = false;
    for (int i = 0; i < 60; ++i) {
      frames(1);
      // The enlargement is brief, so it is sampled on every frame and remembered; looking only at
      // the last frame could miss it.
      popped = popped || icon->localScale().x > 1.1f;
    }
    EXPECT_TRUE(popped) << path;
  }
}

TEST_F(ShippedAnimation, TheSamePosesFromTwoRuns) {
  auto run = [this] {
    Animator& a = rig();
    std::vector<float> out;
    for (int i = 0; i < 240; ++i) {
      if (i == 5) a.setFloat("Move", 2);
      if (i == 50) a.setTrigger("Jump"), a.setBool("On Air", true);
      if (i == 90) a.setBool("On Air", false);
      if (i == 130) a.setBool("Wall Run R", true), a.setBool("On Air", true);
      if (i == 170) a.setBool("Wall Run R", false), a.setBool("Climb", true);
      frames(1);
      for (const char* bone : {kLeftThigh, kRightArm, kSpine}) {
        platform::Quat q = model->findPath(bone)->localRotation();
        out.insert(out.end(), {q.w, q.x, q.y, q.z});
      }
    }
    return out;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
