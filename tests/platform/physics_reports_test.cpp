// Contact-ended and trigger-entered reports, delivered to both objects after the step.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "support/engine_fixture.h"
#include "support/runner_rig.h"

using platform::BoxCollider;
using platform::RigidBody;
using platform::SceneObject;
using platform::Vec3;
using test_support::addBox;

namespace {

// One list shared by the recorders of all objects, so entries from different objects stand in the
// order the reports arrived. It is static and outlives each test, which is why SetUp() clears it.
std::vector<std::string>& journal() {
  static std::vector<std::string> entries;
  return entries;
}

// Writes "self ended other" and "self entered other"; a test may add a reaction.
class Recorder : public platform::Component {
  ROOFTOP_COMPONENT(Recorder)
 public:
  // Runs after the entry is written, so a reaction that destroys or hides its own object still
  // leaves the report that triggered it in the journal.
  std::function<void(Recorder&, SceneObject&)> react;
  // Starts true and can only fall: one report outside a physics step turns it false for the rest
  // of the test. It says nothing if no report came, so check the journal too.
  bool sawPhysicsStep = true;
  void onContactEnded(SceneObject& other) override { note("ended", other); }
  void onTriggerEntered(SceneObject& other) override { note("entered", other); }

 private:
  void note(const char* what, SceneObject& other) {
    sawPhysicsStep = sawPhysicsStep && engine().time().inPhysicsStep();
    journal().push_back(object().name() + " " + what + " " + other.name());
    if (react) react(*this, other);
  }
};

ROOFTOP_DEFINE_COMPONENT(Recorder)
void Recorder::describe(platform::Describe<Recorder>&) {}

class PhysicsReports : public EngineFixture {
 protected:
  void SetUp() override { journal().clear(); }
  // Makes a body that moves only by its velocity, and by gravity if asked. Rotation is frozen so
  // that a contact cannot tip the box and change where its faces lie.
  RigidBody& body(const char* name, const Vec3& at, bool gravity) {
    SceneObject& o = engine().createObject(name);
    o.setPosition(at);
    o.addComponent<BoxCollider>();
    auto& rb = o.addComponent<RigidBody>();
    rb.useGravity = gravity;
    rb.freezeRotation = true;
    o.addComponent<Recorder>();
    return rb;
  }
  // A box without a body but with a Recorder, so that one meeting with a body() object writes two
  // entries, one from each side.
  SceneObject& box(const char* name, const Vec3& at, const Vec3& size, bool trigger = false,
                   int layer = 0) {
    SceneObject& o = addBox(engine(), name, at, size, layer, nullptr, trigger);
    o.addComponent<Recorder>();
    return o;
  }
  void steps(int n) { test_support::runSteps(engine(), counter_, n); }
  test_support::StepCounter& counter_ =
      engine().createObject("Counter").addComponent<test_support::StepCounter>();
};

using Entries = std::vector<std::string>;

TEST_F(PhysicsReports, LeavingABoxReportsContactEndedOnceToBothObjects) {
  // The roof's top lies at -0.5 + 0.5 = 0. The runner's 1 m box starts with its underside at 0.6 -
  // 0.5 = 0.1, so it has to fall a little before the contact exists.
  box("Roof", {0, -0.5f, 0}, {10, 1, 10});
  RigidBody& runner = body("Runner", {0, 0.6f, 0}, true);
  steps(50);  // landed and resting: no report while it touches
  EXPECT_EQ(journal(), Entries{});

  runner.setVelocity({0, 8, 0});
  steps(50);
  EXPECT_EQ(journal(), (Entries{"Roof ended Runner", "Runner ended Roof"}));
}

TEST_F(PhysicsReports, EnteringATriggerReportsOnceToBothAndPushesNothing) {
  box("FinishLine", {0, 0, 3}, {4, 4, 1}, true, 14);
  RigidBody& runner = body("Runner", {0, 0, 0}, false);
  runner.setVelocity({0, 0, 5});
  steps(50);
  EXPECT_EQ(journal(), (Entries{"FinishLine entered Runner", "Runner entered FinishLine"}));
  EXPECT_EQ(runner.velocity(), Vec3(0, 0, 5));
  // The volume ends at z = 3.5 and the runner reaches 0.5 behind its centre, so beyond 4 it has
  // passed right through and left.
  EXPECT_GT(runner.object().position().z, 4);

  // Entering again, after leaving, is another entry.
  runner.setVelocity({0, 0, -5});
  steps(50);
  // The way back adds one entry for each side to the two already there.
  EXPECT_EQ(journal().size(), 4u);
}

TEST_F(PhysicsReports, ReportsComeAfterTheStepAndReachDisabledComponents) {
  box("Billboard", {0, 0, 1}, {4, 4, 1}, true);
  RigidBody& runner = body("Runner", {0, 0, 0}, false);
  Recorder& recorder = *runner.object().getComponent<Recorder>();
  // Disabling the component, unlike hiding the object, does not stop its reports.
  recorder.setEnabled(false);
  runner.setVelocity({0, 0, 5});
  steps(20);
  EXPECT_EQ(journal(), (Entries{"Billboard entered Runner", "Runner entered Billboard"}));
  EXPECT_TRUE(recorder.sawPhysicsStep);
}

TEST_F(PhysicsReports, InactiveObjectsAndDisabledCollidersTakeNoPart) {
  // Both volumes lie across the runner's path, one hidden as an object and the other with only its
  // collider off.
  SceneObject& hidden = box("Hidden", {0, 0, 2}, {4, 4, 1}, true);
  SceneObject& switchedOff = box("SwitchedOff", {0, 0, 4}, {4, 4, 1}, true);
  hidden.setActive(false);
  switchedOff.getComponent<BoxCollider>()->setEnabled(false);
  RigidBody& runner = body("Runner", {0, 0, 0}, false);
  runner.setVelocity({0, 0, 5});
  steps(75);
  EXPECT_EQ(journal(), Entries{});
}

TEST_F(PhysicsReports, HandlerThatRemovesObjectsDuringReportsIsSafe) {
  // The runner enters two volumes in the same step; its first report removes both volumes and
  // the runner itself: no later report reaches any of them.
  SceneObject& first = box("First", {0, 0, 2}, {4, 4, 1}, true);
  SceneObject& second = box("Second", {0, 0, 2}, {4, 4, 1}, true);
  RigidBody& runner = body("Runner", {0, 0, 0}, false);
  // With two recorders, a report delivered to the runner after the removal would show as a further
  // entry. The single "Runner entered First" below shows that the second recorder was skipped as
  // well.
  runner.object().addComponent<Recorder>();  // a second handler on the runner
  bool removed = false;
  runner.object().getComponent<Recorder>()->react = [&](Recorder& self, SceneObject&) {
    // Makes the removal happen once, even if another report should arrive.
    if (removed) return;
    removed = true;
    engine().destroy(first);
    engine().destroy(second);
    engine().destroy(self.object());
  };
  runner.setVelocity({0, 0, 5});
  steps(30);
  EXPECT_EQ(journal(), (Entries{"First entered Runner", "Runner entered First"}));
  EXPECT_EQ(engine().find("Runner"), nullptr);
  EXPECT_EQ(engine().find("First"), nullptr);
  // The world must also keep stepping once the overlapping objects are gone.
  steps(10);
}

TEST_F(PhysicsReports, HandlerThatHidesItsObjectStopsFurtherReportsToIt) {
  box("Volume", {0, 0, 2}, {4, 4, 1}, true);
  RigidBody& runner = body("Runner", {0, 0, 0}, false);
  runner.object().addComponent<Recorder>();
  // The reaction sits on the recorder that is told first. The second one then stays silent, or
  // "Runner entered Volume" would stand in the journal twice.
  runner.object().getComponent<Recorder>()->react = [](Recorder& self, SceneObject&) {
    self.object().setActive(false);
  };
  runner.setVelocity({0, 0, 5});
  steps(30);
  EXPECT_EQ(journal(), (Entries{"Volume entered Runner", "Runner entered Volume"}));
}

TEST_F(PhysicsReports, BodiesPassingEachOtherOnAnIgnoredLayerReportNothing) {
  engine().physics().ignoreLayerCollision(8, 8);
  RigidBody& a = body("A", {-2, 0, 0}, false);
  RigidBody& b = body("B", {2, 0, 0}, false);
  a.object().setLayer(8);
  b.object().setLayer(8);
  a.setVelocity({5, 0, 0});
  b.setVelocity({-5, 0, 0});
  steps(50);
  EXPECT_EQ(journal(), Entries{});
  // They started at -2 and 2, so having swapped sides they must have gone through each other.
  EXPECT_GT(a.object().position().x, b.object().position().x);
}

TEST_F(PhysicsReports, KinematicBodyMovedIntoAVolumeEntersIt) {
  box("Volume", {0, 0, 5}, {2, 2, 2}, true);
  box("Wall", {0, 0, -5}, {2, 2, 2});
  RigidBody& carrier = body("Carrier", {0, 0, 0}, false);
  carrier.isKinematic = true;
  steps(3);
  // The carrier now spans -5 to -4 in z and the wall -6 to -4, so they do overlap.
  carrier.object().setPosition({0, 0, -4.5f});  // into the wall: fixed colliders are not met
  steps(3);
  EXPECT_EQ(journal(), Entries{});
  carrier.object().setPosition({0, 0, 4.5f});
  steps(3);
  EXPECT_EQ(journal(), (Entries{"Volume entered Carrier", "Carrier entered Volume"}));
}

TEST_F(PhysicsReports, SceneReloadEndsContactsWithoutReports) {
  box("Roof", {0, -0.5f, 0}, {10, 1, 10});
  body("Runner", {0, 0.6f, 0}, true);
  steps(30);
  // The runner is resting on the roof here, so a contact is open when the scene goes. The frames
  // that follow give a late report time to show up.
  engine().openScene("Again", [](platform::Engine&) {});
  frames(30);
  EXPECT_EQ(journal(), Entries{});
}

}  // namespace
