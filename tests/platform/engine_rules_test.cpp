// The engine rules the game relies on, on real scene objects.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/scene_files/template.h"
#include "support/engine_fixture.h"
#include "support/temp_path.h"

using platform::Component;
using platform::Engine;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

namespace {

// Writes every hook it receives into a shared journal.
class Journal : public Component {
  ROOFTOP_COMPONENT(Journal)
 public:
  std::string label = "j";
  // One journal for the whole process: the static inside the function is built on first use and
  // outlives each test, so a test that doesn't empty it would also count the entries of those
  // before it.
  static std::vector<std::string>& entries() {
    static std::vector<std::string> e;
    return e;
  }
  void awake() override { entries().push_back(label + ":awake"); }
  void start() override { entries().push_back(label + ":start"); }
  void update() override { entries().push_back(label + ":update"); }
  void fixedUpdate() override { entries().push_back(label + ":fixed"); }
  void lateUpdate() override { entries().push_back(label + ":late"); }
  void onRemoved() override { entries().push_back(label + ":removed"); }
  void Ping() { entries().push_back(label + ":Ping"); }
  void Tick() { entries().push_back(label + ":Tick"); }
  // A coroutine: its entry is written when the sequence resumes after the wait, not when Wait is
  // called. The tests hand the returned task to startSequence, and the seconds are taken by value
  // so they outlast the call.
  platform::Task Wait(float seconds) {
    co_await platform::WaitSeconds{seconds};
    entries().push_back(label + ":waited");
  }
};

ROOFTOP_DEFINE_COMPONENT(Journal)
void Journal::describe(platform::Describe<Journal>& d) {
  // These strings are the names the tests use for the members: "label" in the template's fields,
  // "Ping" and "Tick" in the delayed calls. Renaming one here means changing it there too.
  d.field("label", &Journal::label);
  d.method("Ping", &Journal::Ping);
  d.method("Tick", &Journal::Tick);
}

// A subclass with a kind of its own still counts as a Journal in lookups.
class LoudJournal : public Journal {
  ROOFTOP_COMPONENT(LoudJournal)
};
ROOFTOP_DEFINE_COMPONENT(LoudJournal)
void LoudJournal::describe(platform::Describe<LoudJournal>&) {}

// Compares whole entries, label included, so "j:awake" does not count "piece:awake". Tests that
// tell several journals apart rely on giving each its own label.
int count(const std::string& entry) {
  int n = 0;
  for (const auto& e : Journal::entries()) n += e == entry;
  return n;
}

// Notes every change of its object it hears of, and reads the placement again each time.
class PlacementLog : public Component {
  ROOFTOP_COMPONENT(PlacementLog)
 public:
  std::string label = "p";
  // The entry is the same for every kind of change, so a new layer logs just as a move does. A
  // test that cares which change was heard has to empty the journal before making it.
  void onObjectChanged(platform::ObjectChange what) override {
    if (what == platform::ObjectChange::Placement) (void)object().position();
    Journal::entries().push_back(label + ":changed");
  }
};
ROOFTOP_DEFINE_COMPONENT(PlacementLog)
void PlacementLog::describe(platform::Describe<PlacementLog>& d) {
  d.field("label", &PlacementLog::label);
}

// Base of the tests below: each starts with an empty journal and with Journal known to the
// registry.
class EngineRules : public EngineFixture {
 protected:
  void SetUp() override {
    Journal::entries().clear();
    // The template and the scene files name this kind as a string, so it must be registered before
    // they are loaded. LoudJournal and PlacementLog are added by type alone and are not registered
    // here.
    platform::ComponentRegistry::instance().add<Journal>();
  }
};

// Destroying marks the child; the object stays in the tree, and its references stay live, until
// the frame ends. Game code may therefore go on using it for the rest of that frame.
TEST_F(EngineRules, RemovalTakesEffectAtTheEndOfTheFrameThenTestsAsNotLive) {
  SceneObject& parent = engine().createObject("Parent");
  SceneObject& child = engine().createObject("Child", &parent);
  engine().createObject("Other", &parent);
  auto& journal = child.addComponent<Journal>();
  Ref<SceneObject> ref(&child);
  Ref<Journal> compRef(&journal);

  engine().destroy(child);
  EXPECT_TRUE(ref.live());
  EXPECT_EQ(parent.childCount(), 2);
  EXPECT_EQ(parent.child(0), &child);

  frames(1);
  // From here on the test asks the two Refs and no longer touches `child` or `journal`, whose
  // objects have been removed.
  EXPECT_FALSE(ref.live());
  EXPECT_FALSE(compRef.live());
  EXPECT_EQ(parent.childCount(), 1);
  // The sibling has moved up from index 1 to index 0: removal leaves no gap among the children.
  EXPECT_EQ(parent.child(0)->name(), "Other");
  EXPECT_EQ(count("j:removed"), 1);
}

// Sixty frames of 1/60 s make one second, twice the 0.5 s delay, so the call would have shown up
// had it outlived its component.
TEST_F(EngineRules, RemovedComponentLeavesItsObjectAndStopsItsCalls) {
  SceneObject& o = engine().createObject("O");
  auto& journal = o.addComponent<Journal>();
  journal.invoke("Ping", 0.5f);
  engine().destroy(journal);
  frames(60);
  EXPECT_EQ(o.getComponent<Journal>(), nullptr);
  EXPECT_EQ(count("j:Ping"), 0);
}

// The template's position is read as local to the anchor: (10, 0, 100) + (1, 2, 3) gives the world
// position (11, 2, 103), since the anchor is neither turned nor scaled.
TEST_F(EngineRules, TemplateUnderParentKeepsLocalPlacementIsLastChildAndAwakesAtOnce) {
  const auto& templ = engine().templates().add("piece.json", R"({
    "name": "Piece", "position": [1, 2, 3], "scale": [2, 2, 2],
    "components": [{"kind": "Journal", "fields": {"label": "piece"}}],
    "children": [{"name": "END", "position": [0, 0, 10]}]})");
  SceneObject& anchor = engine().createObject("Anchor");
  anchor.setPosition({10, 0, 100});
  // An earlier child, so that index 1 for the new object shows it was added at the end and not at
  // the front.
  engine().createObject("First", &anchor);

  SceneObject& made = engine().instantiate(templ, &anchor);
  EXPECT_EQ(count("piece:awake"), 1);  // before instantiate returned
  EXPECT_EQ(anchor.childCount(), 2);
  EXPECT_EQ(anchor.child(1), &made);
  EXPECT_EQ(made.localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(made.position(), Vec3(11, 2, 103));
  // The end anchor sits 10 ahead in the piece's scaled space.
  EXPECT_EQ(made.findChild("END")->position(), Vec3(11, 2, 123));
}

// Being inactive comes down from a parent: the hidden block keeps its own active flag, yet neither
// its name nor its tag finds it while the group is off.
TEST_F(EngineRules, LookupsByNameAndTagSkipInactiveObjects) {
  SceneObject& hiddenGroup = engine().createObject("Group");
  SceneObject& hidden = engine().createObject("Blocks", &hiddenGroup);
  hidden.setTag("Respawn");
  hiddenGroup.setActive(false);
  SceneObject& shown = engine().createObject("Blocks");
  shown.setTag("Respawn");

  EXPECT_EQ(engine().find("Blocks"), &shown);
  EXPECT_EQ(engine().findWithTag("Respawn"), std::vector<SceneObject*>{&shown});
  EXPECT_TRUE(hidden.activeSelf());
  EXPECT_FALSE(hidden.activeInHierarchy());

  hiddenGroup.setActive(true);
  EXPECT_EQ(engine().find("Blocks"), &hidden);  // scene order: the group comes first
  EXPECT_EQ(engine().findWithTag("Respawn").size(), 2u);
}

// Two switches with different effects: a disabled component is still found, one whose object is
// inactive is not. So `jb` is in the list and the journal on C is missing.
TEST_F(EngineRules, EveryComponentOfAKindIncludesDisabledOnesOnActiveObjects) {
  SceneObject& a = engine().createObject("A");
  SceneObject& b = engine().createObject("B");
  SceneObject& c = engine().createObject("C");
  auto& ja = a.addComponent<Journal>();
  auto& jb = b.addComponent<Journal>();
  c.addComponent<Journal>();
  jb.setEnabled(false);
  c.setActive(false);
  EXPECT_EQ(engine().findObjectsOfType<Journal>(), (std::vector<Journal*>{&ja, &jb}));
  EXPECT_EQ(engine().findObjectOfType<Journal>(), &ja);

  auto& loud = engine().createObject("D").addComponent<LoudJournal>();
  // Asking for the base kind also returns the derived one, in its place after the older objects;
  // asking for LoudJournal leaves the plain journals out.
  EXPECT_EQ(engine().findObjectsOfType<Journal>(), (std::vector<Journal*>{&ja, &jb, &loud}));
  EXPECT_EQ(engine().findObjectsOfType<LoudJournal>(), std::vector<LoudJournal*>{&loud});
  engine().destroy(ja);
  frames(1);
  // With `ja` gone the first match is `jb`, although it is disabled.
  EXPECT_EQ(engine().findObjectOfType<Journal>(), &jb);
}

// Object B holds the derived kind first and the plain one second, so a lookup that wanted an exact
// match, or took the last one, would answer with `second` instead of `loud`.
TEST_F(EngineRules, LookupsByKindFindDerivedKindsInOrderAndAnswerTheSameEveryTime) {
  SceneObject& a = engine().createObject("A");
  SceneObject& b = engine().createObject("B");
  auto& plain = a.addComponent<Journal>();
  auto& loud = b.addComponent<LoudJournal>();
  auto& second = b.addComponent<Journal>();
  for (int round = 0; round < 2; ++round) {  // the second round answers from what it learnt
    EXPECT_EQ(a.getComponent<LoudJournal>(), nullptr);
    EXPECT_EQ(a.getComponent<Journal>(), &plain);
    EXPECT_EQ(b.getComponent<Journal>(), &loud);  // the first that is a Journal
    EXPECT_EQ(b.getComponent<LoudJournal>(), &loud);
    EXPECT_EQ(b.getComponent<Component>(), &loud);  // a base without a kind of its own
    EXPECT_EQ(engine().findObjectsOfTypeIncludingInactive<LoudJournal>(),
              std::vector<LoudJournal*>{&loud});
  }
  // A lookup started from a component searches its whole object, including components added before
  // it.
  EXPECT_EQ(second.getComponent<LoudJournal>(), &loud);
}

// Both waits are 0.1 s and 120 frames would be two seconds, so anything still counting real time
// would have fired long before the scale is set back.
TEST_F(EngineRules, DelayedCallsAndSequencesDoNotAdvanceAtTimeScaleZero) {
  SceneObject& o = engine().createObject("O");
  auto& journal = o.addComponent<Journal>();
  journal.invoke("Ping", 0.1f);
  journal.startSequence(journal.Wait(0.1f));
  engine().time().setTimeScale(0);
  frames(120);
  EXPECT_EQ(count("j:Ping"), 0);
  EXPECT_EQ(count("j:waited"), 0);
  EXPECT_EQ(count("j:fixed"), 0);  // no physics step either
  engine().time().setTimeScale(1);
  // Seven frames make 7/60 s, about 0.117 s, which is just past the 0.1 s wait. That both entries
  // appear now shows the waits were held and not dropped.
  frames(7);
  EXPECT_EQ(count("j:Ping"), 1);
  EXPECT_EQ(count("j:waited"), 1);
}

// Unlike a time scale of zero, a pause also stops update and the other hooks, and it leaves the
// scale itself at 1. The unscaled clock goes on.
TEST_F(EngineRules, APausedEngineRunsNoHookTimerOrStepAndResumesWhereItStopped) {
  SceneObject& o = engine().createObject("O");
  auto& journal = o.addComponent<Journal>();
  frames(1);
  journal.invoke("Ping", 0.1f);
  journal.startSequence(journal.Wait(0.1f));
  const double clock = engine().time().time();
  const double unscaled = engine().time().unscaledTime();
  // The first frame has already logged awake, start and update; they must go, or the check for an
  // empty journal would fail on them.
  Journal::entries().clear();
  engine().setPaused(true);
  frames(120);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(Journal::entries().empty()) << Journal::entries().front();
  // Compared exactly, without a tolerance: the scaled clock must not advance at all during the
  // pause.
  EXPECT_EQ(engine().time().time(), clock);
  EXPECT_EQ(engine().time().timeScale(), 1) << "the time scale is the game's, untouched";
  // 120 frames of 1/60 s are 2 s; asking for more than 1.9 leaves room for rounding.
  EXPECT_GT(engine().time().unscaledTime(), unscaled + 1.9);
  // A component made while paused starts once the game goes on.
  engine().createObject("New").addComponent<Journal>().label = "new";
  frames(1);
  EXPECT_EQ(count("new:start"), 0);
  engine().setPaused(false);
  // Six frames of 1/60 s cover the 0.1 s wait, which was set just before the pause and so has all
  // of it still to run.
  frames(6);
  EXPECT_EQ(count("new:start"), 1);
  EXPECT_EQ(count("j:Ping"), 1);
  EXPECT_EQ(count("j:waited"), 1);
}

// The pause belongs to the open scene: a game that loads another from its pause menu need not
// resume first.
TEST_F(EngineRules, ASceneLoadEndsThePause) {
  engine().setPaused(true);
  engine().openScene("Other", [](Engine&) {});
  EXPECT_FALSE(engine().paused());
}

// Calls fall due 0, 1, 2 and 3 s after the request. The clock stands just past 0, 1 and 3 s at the
// three checks, which gives 1, 2 and 4 calls.
TEST_F(EngineRules, RepeatingCallWithDelayZeroRunsInTheSameFrameThenAtItsRate) {
  SceneObject& o = engine().createObject("O");
  auto& journal = o.addComponent<Journal>();
  journal.invokeRepeating("Tick", 0, 1);
  frames(1);
  EXPECT_EQ(count("j:Tick"), 1);
  engine().runSeconds(1.0);
  EXPECT_EQ(count("j:Tick"), 2);
  engine().runSeconds(2.0);
  EXPECT_EQ(count("j:Tick"), 4);
}

// Two pending calls share each name, one of the "Tick" pair repeating. Cancelling "Ping" must take
// both of its calls and leave the others: in one second "Tick" is due at 0, 0.3 and 0.5 s at
// least.
TEST_F(EngineRules, CancellingByNameCancelsEveryPendingCallOfThatName) {
  SceneObject& o = engine().createObject("O");
  auto& journal = o.addComponent<Journal>();
  journal.invoke("Ping", 0.2f);
  journal.invoke("Ping", 0.4f);
  journal.invokeRepeating("Tick", 0, 0.5f);
  journal.invoke("Tick", 0.3f);
  EXPECT_TRUE(journal.isInvoking("Ping"));
  journal.cancelInvoke("Ping");
  EXPECT_FALSE(journal.isInvoking("Ping"));
  frames(60);
  EXPECT_EQ(count("j:Ping"), 0);
  EXPECT_GT(count("j:Tick"), 1);
}

// Disabling stops the hooks but not the timers, so a method called by delay may run on a disabled
// component and has to allow for that.
TEST_F(EngineRules, DisablingAComponentDoesNotCancelItsDelayedCalls) {
  SceneObject& o = engine().createObject("O");
  auto& journal = o.addComponent<Journal>();
  journal.invoke("Ping", 0.1f);
  journal.setEnabled(false);
  frames(10);
  EXPECT_EQ(count("j:Ping"), 1);
}

TEST_F(EngineRules, FrameRunsItsPhasesInOrder) {
  SceneObject& o = engine().createObject("O");
  auto& journal = o.addComponent<Journal>();
  journal.invoke("Ping", 0);
  // Two frames: the second 1/60 s frame brings the total past the first 0.02 s physics step.
  frames(2);
  // awake is logged by addComponent, before any frame. The first frame then runs start, update,
  // the delayed call and lateUpdate; its 0.0167 s are too short for a physics step. The second
  // reaches 0.0333 s, so one fixedUpdate runs, ahead of update.
  std::vector<std::string> expected = {"j:awake", "j:start", "j:update", "j:Ping",
                                       "j:late",  "j:fixed", "j:update", "j:late"};
  EXPECT_EQ(Journal::entries(), expected);
}

// A component waits through frames of nothing changing and starts in the first frame after
// both its object is active in the hierarchy and it is enabled, whichever comes last.
TEST_F(EngineRules, StartWaitsForAnActiveObjectAndAnEnabledComponent) {
  // Three switches hold the start back: the panel, the button and the component itself. They are
  // turned on one at a time, with frames in between, and the start must come with the last one.
  SceneObject& panel = engine().createObject("Panel");
  SceneObject& button = engine().createObject("Button", &panel);
  panel.setActive(false);
  auto& journal = button.addComponent<Journal>();
  journal.setEnabled(false);
  frames(5);
  button.setActive(false);  // off twice over
  panel.setActive(true);
  frames(3);
  EXPECT_EQ(count("j:start"), 0);
  button.setActive(true);
  frames(3);
  // awake does not wait for the component to be enabled, so it has been logged while start is
  // still held back.
  EXPECT_EQ(count("j:awake"), 1);
  EXPECT_EQ(count("j:start"), 0);  // still disabled
  journal.setEnabled(true);
  frames(1);
  EXPECT_EQ(count("j:start"), 1);
  // The first update follows in the same frame as start, not one frame later.
  EXPECT_EQ(count("j:update"), 1);
}

TEST_F(EngineRules, SceneLoadRequestedInAFrameHappensAtItsEnd) {
  std::string dir = uniqueTempPath("scene_load");
  std::filesystem::create_directories(dir);
  for (const char* name : {"first", "second"}) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a scene is loaded from it. The name goes between two raw strings, giving {"objects":
    // [{"name": "first", ...
    std::ofstream(dir + "/" + name + ".json")
        << R"({"objects": [{"name": ")" << name << R"(", "components": [{"kind": "Journal"}]}]})";
  }
  // Scene names and file names differ on purpose in this list: index 0 is "Loading" from
  // first.json, index 1 is "Main" from second.json.
  engine().setSceneList({{"Loading", dir + "/first.json"}, {"Main", dir + "/second.json"}});
  engine().loadSceneNow(1);
  EXPECT_NE(engine().find("second"), nullptr);
  SceneObject& o = engine().createObject("Requester");
  auto& journal = o.addComponent<Journal>();
  frames(1);
  Ref<Journal> ref(&journal);
  // The request is accepted but the open scene stays usable, so code that asks for a load can
  // finish its frame on live objects.
  EXPECT_TRUE(engine().loadScene(0));
  EXPECT_EQ(engine().sceneName(), "Main");  // still open until the frame ends
  EXPECT_TRUE(ref.live());
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Loading");
  EXPECT_EQ(engine().sceneIndex(), 0);
  EXPECT_FALSE(ref.live());
  // A name that is not in the scene list is refused at once with false.
  EXPECT_FALSE(engine().loadScene("Nowhere"));
}

TEST_F(EngineRules, ChildByPositionAndByPath) {
  SceneObject& canvas = engine().createObject("Canvas");
  SceneObject& panel = engine().createObject("WinPanel", &canvas);
  SceneObject& key = engine().createObject("Key1", &panel);
  engine().createObject("a", &key);
  engine().createObject("b", &key);
  SceneObject& third = engine().createObject("c", &key);
  // A number in a path is a child's index counted from zero, so "2" is the third child, "c".
  EXPECT_EQ(engine().findPath("Canvas/WinPanel/Key1/2"), &third);
  EXPECT_EQ(canvas.findPath("WinPanel/Key1/c"), &third);
  // A path given to the engine may begin at an object deeper in the tree, while one given to an
  // object starts among that object's children.
  EXPECT_EQ(engine().findPath("Key1/2"), &third);
  EXPECT_EQ(engine().findPath("Canvas/Nothing"), nullptr);
  // The children are 0 to 2; an index past the end gives null.
  EXPECT_EQ(key.child(3), nullptr);
  EXPECT_EQ(third.path(), "Canvas/WinPanel/Key1/c");
}

TEST_F(EngineRules, RandomRangeIncludesBothEndsAndRepeatsForASeed) {
  auto draws = [](uint64_t seed) {
    platform::Random r(seed);
    std::vector<int> out;
    for (int i = 0; i < 200; ++i) out.push_back(r.range(2, 4));
    return out;
  };
  auto a = draws(7);
  // The same seed must give the same 200 numbers, and the seeds are fixed, so this test has the
  // same outcome on every run.
  EXPECT_EQ(a, draws(7));
  EXPECT_NE(a, draws(8));
  for (int v : {2, 3, 4}) EXPECT_NE(std::find(a.begin(), a.end(), v), a.end()) << v;
  for (int v : a) EXPECT_TRUE(v >= 2 && v <= 4);
  platform::Random r(1);
  EXPECT_EQ(r.range(5, 5), 5);
}

TEST_F(EngineRules, WorldPlacementsFollowEveryMoveOfAnAncestorReadOrNot) {
  SceneObject& root = engine().createObject("Root");
  SceneObject& mid = engine().createObject("Mid", &root);
  SceneObject& leaf = engine().createObject("Leaf", &mid);
  mid.setLocalPosition({0, 1, 0});
  leaf.setLocalPosition({0, 0, 2});
  EXPECT_EQ(leaf.position(), Vec3(0, 1, 2));
  root.setPosition({5, 0, 0});
  // The leaf misses this move. Its next read comes after yet another one and must give x = 7, not
  // the 0 it last read or the 5 it never saw.
  EXPECT_EQ(mid.position(), Vec3(5, 1, 0));  // the leaf is not read after this move
  root.setPosition({7, 0, 0});
  EXPECT_EQ(leaf.position(), Vec3(7, 1, 2));
  root.setPosition({9, 0, 0});
  mid.setLocalPosition({0, 3, 0});
  // Two ancestors have changed since the last read, root and mid, and a single read has to take in
  // both.
  EXPECT_EQ(leaf.position(), Vec3(9, 3, 2));
  root.setLocalScale({2, 2, 2});
  // The root's scale doubles the offsets below it but not its own position: x stays 9, y becomes 2
  // * 3 and z becomes 2 * 2.
  EXPECT_EQ(leaf.position(), Vec3(9, 6, 4));
}

TEST_F(EngineRules, WatchersHearChangesInComponentOrderUntilTheyStopListening) {
  SceneObject& o = engine().createObject("Watched");
  auto& first = o.addComponent<PlacementLog>();
  first.label = "first";
  // A component between the two watchers that does not override the hook; it must add nothing to
  // the log.
  o.addComponent<Journal>().label = "plain";
  auto& second = o.addComponent<PlacementLog>();
  second.label = "second";
  SceneObject& child = engine().createObject("Child", &o);
  child.addComponent<PlacementLog>().label = "child";
  (void)child.position();
  // Returns a copy of the journal, so a later clear does not alter what was compared. Each call
  // passes a new z, so that the object really moves.
  auto moveAndTake = [&](float z) {
    Journal::entries().clear();
    o.setPosition({0, 0, z});
    return Journal::entries();
  };
  using Log = std::vector<std::string>;
  // The moved object's own watchers come first, in the order they were added, then those of its
  // child.
  EXPECT_EQ(moveAndTake(1), (Log{"first:changed", "second:changed", "child:changed"}));
  first.hearObjectChanges(false);
  EXPECT_EQ(moveAndTake(2), (Log{"second:changed", "child:changed"}));
  first.hearObjectChanges(true);
  // Asking twice must not make it hear twice. It also returns to its place ahead of `second`, so
  // the order follows the components and not the time of asking.
  first.hearObjectChanges(true);
  EXPECT_EQ(moveAndTake(3), (Log{"first:changed", "second:changed", "child:changed"}));
  engine().destroy(second);
  // The removal takes effect at the end of this frame; until then `second` would still be on the
  // object.
  engine().frame();
  EXPECT_EQ(moveAndTake(4), (Log{"first:changed", "child:changed"}));
  Journal::entries().clear();
  o.setLayer(3);
  // A child's world placement depends on its parent, its layer does not: the child hears the moves
  // above but not this change.
  EXPECT_EQ(Journal::entries(), (Log{"first:changed"}));
}

}  // namespace
