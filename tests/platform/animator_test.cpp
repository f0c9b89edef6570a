// Animation parameters, triggers, states and rebind on a real scene object.
#include "platform/animation/animator.h"

#include "platform/scene_files/scene_loader.h"
#include "support/engine_fixture.h"

using platform::Animator;

namespace {

// The animators here get no controller, so nothing declares their states or parameters: a name or
// hash counts as soon as it is used, and play takes any state.
class AnimatorTest : public EngineFixture {
 protected:
  // The initial state is set inside the scene callback, before the scene is up. No frame is run,
  // so the tests see the animator just as the opening left it.
  Animator& make(const std::string& initial = "Idle") {
    Animator* out = nullptr;
    engine().openScene("Test", [&](platform::Engine& e) {
      out = &e.createObject("Model").addComponent<Animator>();
      out->initialState = initial;
    });
    return *out;
  }
};

TEST(AnimatorHash, IsFnv1aOfTheNameBytesSoItIsTheSameEveryRun) {
  // Published FNV-1a 32-bit values: the identifiers must not depend on the process or build.
  EXPECT_EQ(Animator::stringToHash(""), static_cast<int>(0x811c9dc5u));
  // One byte is one round: 0x811c9dc5 xor 0x61, times the prime 0x01000193, kept to 32 bits. The
  // cast is needed because identifiers are plain ints, and a value with its top bit set becomes
  // negative.
  EXPECT_EQ(Animator::stringToHash("a"), static_cast<int>(0xe40c292cu));
  EXPECT_EQ(Animator::stringToHash("foobar"), static_cast<int>(0xbf9cf968u));
  // The bytes are hashed as they are, so a different letter case is a different parameter.
  EXPECT_NE(Animator::stringToHash("On Air"), Animator::stringToHash("On air"));
}

TEST_F(AnimatorTest, ParametersReadBackByNameAndByIdentifier) {
  Animator& a = make();
  const int onAir = Animator::stringToHash("On Air");
  // A parameter that was never set reads as false or 0 and is no error.
  EXPECT_FALSE(a.getBool(onAir));
  EXPECT_EQ(a.getFloat("Move"), 0.0f);

  a.setBool("On Air", true);
  // Names and hashes reach the same slot, so each value here is written one way and read back the
  // other way where it can be.
  a.setFloat(Animator::stringToHash("Move"), 2.5f);
  a.setInteger("idle", 1199);
  EXPECT_TRUE(a.getBool(onAir));
  EXPECT_EQ(a.getFloat("Move"), 2.5f);
  EXPECT_EQ(a.getInteger("idle"), 1199);

  a.setBool(onAir, false);
  EXPECT_FALSE(a.getBool("On Air"));
  // A large int stays exact (the slot is not a float).
  a.setInteger("big", 16777217);
  // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold; it would come back as
  // 16777216.
  EXPECT_EQ(a.getInteger("big"), 16777217);
}

TEST_F(AnimatorTest, TriggersCountAndStayPendingUntilRebind) {
  Animator& a = make();
  EXPECT_FALSE(a.triggerSet("Jump"));
  a.setTrigger("Jump");
  // The second set goes by identifier and still adds to the same trigger, which makes the count 2.
  a.setTrigger(Animator::stringToHash("Jump"));
  a.play("Run");  // playing a state is no transition: it uses no trigger up
  EXPECT_TRUE(a.triggerSet("Jump"));
  EXPECT_EQ(a.triggerCount("Jump"), 2);
  a.rebind();
  EXPECT_FALSE(a.triggerSet("Jump"));
  EXPECT_EQ(a.triggerCount("Jump"), 0);
}

TEST_F(AnimatorTest, PlayByNameOrHashAndRebindReturnsToTheInitialStateWithParametersCleared) {
  Animator& a = make("Run");
  EXPECT_EQ(a.currentStateHash(), Animator::stringToHash("Run"));
  a.play("TK_IP_jump");
  EXPECT_EQ(a.currentStateHash(), Animator::stringToHash("TK_IP_jump"));
  a.play(Animator::stringToHash("TK_IP_runjump"));
  EXPECT_EQ(a.currentStateHash(), Animator::stringToHash("TK_IP_runjump"));

  a.setBool("grounded", true);
  a.setFloat("walk", -1);
  a.rebind();
  // The return is to the "Run" given at the start, not to a fixed default. The parameters have no
  // declared defaults here, so they go back to false and 0.
  EXPECT_EQ(a.currentStateHash(), Animator::stringToHash("Run"));
  EXPECT_FALSE(a.getBool("grounded"));
  EXPECT_EQ(a.getFloat("walk"), 0.0f);
  // Only the explicit call counts; opening the scene adds nothing.
  EXPECT_EQ(a.rebindCount(), 1);
}

TEST_F(AnimatorTest, PlayingHashZeroRestartsTheCurrentState) {
  Animator& a = make();
  a.play("Reveal");
  // Hash 0 keeps the current state's hash and still counts as a play.
  a.play(0);
  EXPECT_EQ(a.currentStateHash(), Animator::stringToHash("Reveal"));
  EXPECT_EQ(a.playCount(), 2);
}

TEST_F(AnimatorTest, DescribeStateNamesParametersSetByName) {
  Animator& a = make();
  a.setFloat("Jump Float", 3);
  a.setBool(Animator::stringToHash("Climb"), true);
  nlohmann::json d = a.describeState();
  EXPECT_EQ(d["state"], Animator::stringToHash("Idle"));
  ASSERT_EQ(d["parameters"].size(), 2u);
  EXPECT_EQ(d["parameters"][0]["name"], "Jump Float");
  EXPECT_EQ(d["parameters"][0]["value"], 3.0);
  // A hash cannot be turned back into its text, so a name can be given only for a parameter that
  // was once set by name.
  EXPECT_FALSE(d["parameters"][1].contains("name"));  // set by identifier only
  EXPECT_EQ(d["parameters"][1]["id"], Animator::stringToHash("Climb"));
}

TEST_F(AnimatorTest, InitialStateComesFromTheSceneFile) {
  platform::SceneLoader::loadSceneText(engine(), R"({"objects": [{"name": "Rig",
      "components": [{"kind": "Animator", "fields": {"initialState": "CameraEnd"}}]}]})",
                                       "scenes/anim.json");
  // No frame has run yet, so the field from the file must already be in place when the animator
  // takes its first state.
  auto* a = engine().find("Rig")->getComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->currentStateHash(), Animator::stringToHash("CameraEnd"));
}

}  // namespace
