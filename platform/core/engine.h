#pragma once
// The engine: the open scene's objects, time and timers, the frame order, the scene list, and
// the services the game reaches through its components. Its core knows no subsystem: the
// physics world, the animators, the scene files and the ad service's callbacks are parts it is
// given (EngineParts, put together by platform/runtime/engine_assembly.h), whose turns it
// takes at their places below.
//
// Order within one frame (Engine::frame):
//   1. awake has already run for every new object; start of components not yet started
//   2. as many physics steps as are due: fixedUpdate hooks, the physics world, then the
//      contact-ended and trigger-entered reports
//   3. update hooks
//   4. due delayed and repeating calls, resumed sequences, ad callbacks
//   5. animation: every enabled Animator moves its states on (game time, or unscaled time where
//      it is set so), takes its transitions and writes its pose, in creation order
//   6. lateUpdate hooks
//   7. drawing, with screen effects
//   8. end-of-frame removals
//   9. a scene load requested during the frame
// A paused frame (Engine::setPaused) reads input, moves the animators on unscaled time on, draws,
// and does 8 and 9; nothing else of the list runs.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"

namespace platform {

class AnimationLibrary;
class Backend;
class PhysicsWorld;
class Preferences;
class SceneReader;
class Subsystem;
class Template;
class TemplateCache;
class TypeInfo;
class AdService;
class Analytics;
class SystemOpener;
class Settings;
class Vibration;

struct SceneEntry {
  std::string name;
  std::string file;  // scene file, relative to the assets folder
};

// The services the engine hands to components; each must outlive the engine. The preferences
// store is required (every scene reads the saved progress); the others may be absent (tools and
// tests that need none), and reaching an absent one throws MissingService naming it. Runs make
// their engine with platform::makeEngine (platform/runtime/local_services.h).
struct EngineServices {
  Preferences* prefs = nullptr;  // required
  AdService* ads = nullptr;
  Analytics* analytics = nullptr;
  SystemOpener* opener = nullptr;
  Settings* settings = nullptr;
  Vibration* vibration = nullptr;
};

// The parts of the engine above its core, given once by whoever puts it together
// (platform/runtime/engine_assembly.h) before its first frame. The engine owns them through
// `owned`, and frees them after the open scene, the last given first.
struct EngineParts {
  PhysicsWorld* physics = nullptr;
  TemplateCache* templates = nullptr;
  AnimationLibrary* animations = nullptr;
  SceneReader* scenes = nullptr;
  std::vector<Subsystem*> subsystems;  // their turns are taken in this order
  std::vector<std::shared_ptr<void>> owned;
};

// A component reached for a service or a part this engine was made without.
class MissingService : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class Engine {
 public:
  // `assetsDir` is where scene and template files are looked up. Throws MissingService when
  // `services` has no preferences store. The engine has no parts until it is given them.
  Engine(Backend& backend, EngineServices services, std::string assetsDir = "assets");
  // Gives the engine its parts; once, before the first frame.
  void assemble(EngineParts parts);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- Frames -------------------------------------------------------------------------------
  void frame();                     // one frame of the backend's duration, in the order above
  void runSeconds(double seconds);  // frames at the backend's pace for that much unscaled time

  // --- Objects --------------------------------------------------------------------------------
  // A new object, active, at the parent's origin (or a root when parent is null).
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  // First active object of that exact name, in scene order; nullptr when none.
  SceneObject* find(std::string_view name) const;
  // Every active object with that tag, in scene order.
  std::vector<SceneObject*> findWithTag(std::string_view tag) const;
  // Object by name or path ("Canvas/WinPanel/Key1/2"): the first step is a root's name (or a
  // whole-number root position) and may also be any active object's name.
  SceneObject* findPath(std::string_view path) const;
  // Every component of a kind (its class or a subclass) on active objects, enabled or not:
  // grouped by concrete class in the order classes first appeared, each in creation order.
  template <class T>
  void findObjectsOfType(std::vector<T*>& out) const;
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    std::vector<T*> out;
    findObjectsOfType(out);
    return out;
  }
  template <class T>
  T* findObjectOfType() const;
  // Every component of a kind on any object, active or not, in creation order, those pending
  // removal included: for tools and checks that look over a whole scene, hidden parts too.
  template <class T>
  std::vector<T*> findObjectsOfTypeIncludingInactive() const;
  // Removal takes effect at the end of the current frame.
  void destroy(SceneObject& object);
  void destroy(Component& component);
  // Takes a tree out at once, without removal hooks (a file that failed to load).
  void discardNow(SceneObject& object) { removeTree(object, false); }
  // Copies the template's tree under `parent` (a root when null), keeping its local placement,
  // appended as the last child; awake runs on its components before this returns.
  SceneObject& instantiate(const Template& templ, SceneObject* parent);
  // Throw MissingService when the engine was made without that part.
  TemplateCache& templates() { return need(parts_.templates, "template cache"); }
  AnimationLibrary& animations() {  // controllers and clips
    return need(parts_.animations, "animation library");
  }
  const std::string& assetsDir() const { return assetsDir_; }

  // --- Time, timers ---------------------------------------------------------------------------
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  // The player's pause. A paused engine holds the whole game where it is: no start, physics
  // step, frame or late-frame hook, delayed or repeating call, sequence, ad callback or
  // game-time animation runs, and game time stands still. Input is read (the interface takes
  // clicks), animators on unscaled time move on, frames are drawn, removals and scene loads
  // happen. The time scale is not touched: whatever the game set stays set, and resuming goes
  // on exactly where the game stopped. A scene load ends the pause.
  void setPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }

  // --- Scenes and application -----------------------------------------------------------------
  void setSceneList(std::vector<SceneEntry> scenes);
  const std::vector<SceneEntry>& sceneList() const { return sceneList_; }
  // Requests; the load happens at the end of the current frame. False for an unknown scene.
  // Every scene opens at time scale 1 with no fraction of a physics step left from the scene
  // before (docs/engine.md).
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  // Loads at once (before the first frame, tests). Throws ContentError on a bad file.
  void loadSceneNow(int buildIndex);
  // Replaces the open scene by the objects made by `build` (tests), awake included.
  void openScene(std::string name, const std::function<void(Engine&)>& build);
  const std::string& sceneName() const { return sceneName_; }
  int sceneIndex() const { return sceneIndex_; }
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // --- Services -------------------------------------------------------------------------------
  Input& input() { return input_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  Preferences& prefs() { return *services_.prefs; }
  // Throw MissingService when the engine was made without that service.
  AdService& ads() { return need(services_.ads, "ad"); }
  Analytics& analytics() { return need(services_.analytics, "analytics"); }
  SystemOpener& opener() { return need(services_.opener, "system opener"); }
  Settings& settings() { return need(services_.settings, "settings"); }
  Vibration& vibration() { return need(services_.vibration, "vibration"); }
  bool hasSettings() const { return services_.settings != nullptr; }
  PhysicsWorld& physics() { return need(parts_.physics, "physics world"); }
  Backend& backend() { return backend_; }

  // --- For subsystems ------------------------------------------------------------------------
  // Calls `visit(T&)` for every enabled component of exactly the kind T (not its subclasses) on
  // an active object, in creation order, those pending removal left out; one made by a visit
  // is visited in the same pass.
  template <class T, class Visit>
  void forEachEnabledOfKind(Visit&& visit);

  // --- For scene loaders -------------------------------------------------------------------
  void awakeTree(SceneObject& root);  // awake for every component of a new tree
  // While a loader builds a tree, new components wait for awakeTree.
  void beginLoading() { ++loadingDepth_; }
  void endLoading() { --loadingDepth_; }

 private:
  // Component bookkeeping: objects and components report to their engine, nobody else.
  friend class SceneObject;
  friend class Component;
  void registerComponent(Component& c);
  void componentStateChanged(Component& c);  // enabled or active-in-hierarchy may have changed
  double* clockForSequences() { return &time_.gameTime_; }

  template <class S>
  static S& need(S* service, const char* what) {
    if (!service) throw MissingService(std::string("the engine has no ") + what + " service");
    return *service;
  }
  void startPending();
  void physicsSteps();
  void animate(bool unscaledOnly);  // step 5: every subsystem's animation turn
  SceneReader& scenes() { return need(parts_.scenes, "scene reader"); }
  void pausedFrame();
  void endFrame();
  void forEachHook(const std::vector<Component*>& list, void (Component::*hook)());
  void awakeComponent(Component& c);
  void collectComponents(SceneObject& root, std::vector<Component*>& out);
  void processRemovals();
  void clearScene();
  void performSceneLoad(int index);
  void removeTree(SceneObject& object, bool notify);
  SceneObject* findIn(const std::vector<std::unique_ptr<SceneObject>>& list, std::string_view name,
                      bool activeOnly) const;

  Backend& backend_;
  EngineServices services_;
  std::string assetsDir_;
  Time time_;
  Scheduler scheduler_;
  Input input_;
  Log log_;
  Random random_;
  EngineParts parts_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Component*> components_;  // creation order; compacted at the end of the frame
  // The components whose class has the hook, and those not yet started, in creation order: a
  // frame visits only these, not the hundreds of colliders that have nothing to do.
  std::vector<Component*> updaters_;
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> lateUpdaters_;
  std::vector<Component*> unstarted_;
  // Whether a component may have become ready to start since the last pass over unstarted_:
  // one joined, woke, or was enabled or activated. Those that wait (inactive panels, say) are
  // not looked at every frame and step while nothing changes.
  bool startsDue_ = false;
  struct KindList {
    const TypeInfo* kind;
    std::vector<Component*> components;  // creation order
  };
  std::vector<KindList> kinds_;  // in the order kinds first appeared: deterministic lookups
  KindList* kindList(const TypeInfo& kind);
  void forget(Component* c);
  std::vector<SceneObject*> pendingObjectRemovals_;
  std::vector<Component*> pendingComponentRemovals_;
  int loadingDepth_ = 0;  // while > 0, awake waits for the loader to finish the tree
  std::vector<SceneEntry> sceneList_;
  std::string sceneName_;
  int sceneIndex_ = -1;
  int pendingSceneLoad_ = -1;
  bool quitRequested_ = false;
  bool paused_ = false;
};

template <class T>
void Engine::findObjectsOfType(std::vector<T*>& out) const {
  out.clear();
  // One cast per kind, not per component: every component of a kind has the same class.
  for (const KindList& kind : kinds_) {
    if (kind.components.empty() || !isKind<T>(*kind.components.front())) continue;
    for (Component* c : kind.components)
      if (c->object().activeInHierarchy()) out.push_back(static_cast<T*>(c));
  }
}

template <class T, class Visit>
void Engine::forEachEnabledOfKind(Visit&& visit) {
  KindList* found = kindList(T::staticType());
  if (!found) return;
  // By position: a visit may show objects whose awake adds components (and kinds).
  const size_t kind = static_cast<size_t>(found - kinds_.data());
  for (size_t i = 0; i < kinds_[kind].components.size(); ++i) {
    Component* c = kinds_[kind].components[i];
    if (c->removalPending_ || !c->effectiveEnabled_) continue;
    visit(*static_cast<T*>(c));
  }
}

template <class T>
std::vector<T*> Engine::findObjectsOfTypeIncludingInactive() const {
  std::vector<T*> out;
  for (Component* c : components_)
    if (isKind<T>(*c)) out.push_back(static_cast<T*>(c));
  return out;
}

template <class T>
T* Engine::findObjectOfType() const {
  for (const KindList& kind : kinds_) {
    if (kind.components.empty() || !isKind<T>(*kind.components.front())) continue;
    for (Component* c : kind.components)
      if (c->object().activeInHierarchy()) return static_cast<T*>(c);
  }
  return nullptr;
}

}  // namespace platform
