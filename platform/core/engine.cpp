/*
 * Runs the open scene frame by frame and keeps the lists that decide which components are called.
 * A component enters through registerComponent, wakes in awakeComponent, starts in startPending
 * and is then reached through the hook lists until a removal takes it out. Those lists hold plain
 * pointers while the tree under roots_ owns the objects, so a component must leave them before it
 * is freed. destroy and loadScene only queue their work, which endFrame carries out once the
 * frame's hooks are done.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/backend.h"
#include "platform/core/field_codec.h"
#include "platform/core/scene_reader.h"
#include "platform/core/subsystem.h"
#include "platform/core/type_info.h"

namespace platform {

namespace {
// Physics steps that may run in one frame before the rest is dropped (a stalled frame must not
// turn into a burst of hundreds of steps).
constexpr int kMaxStepsPerFrame = 8;
// Slack for rounding in summed frame times: a total short of a step or of a target by no more than
// this counts as reached.
constexpr double kStepEpsilon = 1e-9;
}  // namespace

Engine::Engine(Backend& backend, EngineServices services, std::string assetsDir)
    : backend_(backend), services_(services), assetsDir_(std::move(assetsDir)) {
  // prefs() dereferences the pointer unchecked, so a missing store has to be refused here; the
  // optional services are checked at each access by need().
  if (!services_.prefs) throw MissingService("the engine needs a preferences store");
}

Engine::~Engine() {
  // Removal hooks run in here and may use the engine, so this comes before any member is
  // destroyed.
  clearScene();
  // The parts outlive the scene: removal hooks reach the physics world.
  while (!parts_.owned.empty()) parts_.owned.pop_back();
}

void Engine::assemble(EngineParts parts) {
  parts_ = std::move(parts);
}

// --- Frames -----------------------------------------------------------------------------------

void Engine::frame() {
  float dt = backend_.frameDuration();
  input_.beginFrame();
  backend_.pollInput(input_);
  input_.endPoll();
  time_.unscaledFrameDelta_ = dt;
  // Unscaled time moves on before the pause is looked at, so runSeconds also comes to its end
  // while the engine is paused.
  time_.unscaledTime_ += dt;
  ++time_.frameCount_;
  if (paused_) {
    pausedFrame();
    return;
  }
  // At time scale 0.5 a frame of 0.02 s adds 0.01 s of game time; at 0 it adds none, yet the
  // update hooks still run.
  time_.frameDelta_ = dt * time_.timeScale_;
  time_.gameTime_ += time_.frameDelta_;

  startPending();
  physicsSteps();
  forEachHook(updaters_, &Component::update);
  scheduler_.runDue(time_.gameTime_);
  for (Subsystem* s : parts_.subsystems) s->afterTimers();
  animate(false);
  forEachHook(lateUpdaters_, &Component::lateUpdate);
  endFrame();
}

void Engine::pausedFrame() {
  time_.frameDelta_ = 0;
  animate(true);
  endFrame();
}

// Steps 7 to 9, which paused frames run too.
void Engine::endFrame() {
  backend_.draw(*this);
  // Removals go before the check for a scene load, so a load requested by a removal hook still
  // happens in this frame.
  processRemovals();
  if (pendingSceneLoad_ >= 0) {
    int index = pendingSceneLoad_;
    // Cleared before loading, so that a request made while the new scene is being built survives
    // and is served at the end of the next frame.
    pendingSceneLoad_ = -1;
    performSceneLoad(index);
  }
  if (backend_.closeRequested()) quitRequested_ = true;
}

void Engine::runSeconds(double seconds) {
  // Only whole frames run: 0.1 s at 0.03 s a frame takes four frames and ends at 0.12 s.
  double target = time_.unscaledTime_ + seconds - kStepEpsilon;
  while (time_.unscaledTime_ < target && !quitRequested_) frame();
}

void Engine::startPending() {
  if (!startsDue_) return;
  // Cleared before the pass, so that a start which creates or enables a component sets it again
  // and earns another pass.
  startsDue_ = false;
  // Index loop: a start may create components; those start too if they are ready. Those that
  // cannot start yet (inactive, disabled) wait for a later pass.
  size_t kept = 0;
  for (size_t i = 0; i < unstarted_.size(); ++i) {
    Component* c = unstarted_[i];
    if (c->started_ || c->removalPending_) continue;
    if (!c->awoken_ || !c->isActiveAndEnabled()) {
      // Packs the waiting components to the front in place. kept never passes i, so no unread
      // entry is overwritten: of A, B, C with only B inactive, B moves to position 0 and the list
      // shrinks to one.
      unstarted_[kept++] = c;
      continue;
    }
    // Set before the call, so that a start which switches its own component off and on does not
    // ask for another start.
    c->started_ = true;
    c->start();
  }
  unstarted_.resize(kept);
}

void Engine::physicsSteps() {
  time_.physicsAccumulator_ += time_.frameDelta_;
  int steps = 0;
  // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 is kept for the next frame.
  // The time scale is tested again each round, so a hook that sets it to 0 stops the steps still
  // due.
  while (time_.timeScale_ > 0 &&
         time_.physicsAccumulator_ + kStepEpsilon >= time_.fixedDeltaTime_) {
    // The ninth step due in a frame is not run, and the time it stood for is dropped along with
    // the rest.
    if (++steps > kMaxStepsPerFrame) {
      time_.physicsAccumulator_ = 0;
      break;
    }
    time_.physicsAccumulator_ -= time_.fixedDeltaTime_;
    time_.inPhysicsStep_ = true;
    // Repeated for each step, so that a component created in one step has started before the next
    // one calls its fixedUpdate.
    startPending();
    forEachHook(fixedUpdaters_, &Component::fixedUpdate);
    for (Subsystem* s : parts_.subsystems) s->physicsStep(time_.fixedDeltaTime_);
    time_.inPhysicsStep_ = false;
  }
  // A step let through by the epsilon can leave a tiny negative remainder, which must not be
  // carried into the next frame.
  if (time_.physicsAccumulator_ < 0) time_.physicsAccumulator_ = 0;
}

void Engine::animate(bool unscaledOnly) {
  for (Subsystem* s : parts_.subsystems) s->animate(unscaledOnly);
}

void Engine::forEachHook(const std::vector<Component*>& list, void (Component::*hook)()) {
  // Index loop: a hook may create components (appended, not started, so not called here).
  for (size_t i = 0; i < list.size(); ++i) {
    // Copied out of the list before the call, since a hook that adds components can make the
    // vector move its storage.
    Component* c = list[i];
    // A started component's effective state is kept up to date by componentStateChanged:
    // testing it spares a read of the object.
    if (!c->started_ || c->removalPending_ || !c->effectiveEnabled_) continue;
    (c->*hook)();
  }
}

// --- Objects ----------------------------------------------------------------------------------

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  // Taken before ownership moves on; the object itself stays at the same address whichever list
  // holds it.
  SceneObject& o = *object;
  if (parent)
    parent->adoptChild(std::move(object));
  else
    roots_.push_back(std::move(object));
  return o;
}

SceneObject* Engine::findIn(const std::vector<std::unique_ptr<SceneObject>>& list,
                            std::string_view name, bool activeOnly) const {
  for (const auto& o : list) {
    // An inactive object hides everything below it, so its whole subtree is skipped. The search
    // goes depth first, a parent before its children.
    if (activeOnly && !o->activeInHierarchy()) continue;
    if (o->name() == name) return o.get();
    if (SceneObject* found = findIn(o->children(), name, activeOnly)) return found;
  }
  return nullptr;
}

SceneObject* Engine::find(std::string_view name) const {
  return findIn(roots_, name, true);
}

std::vector<SceneObject*> Engine::findWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  std::vector<const SceneObject*> stack;
  // The lambda receives itself as `self` because it can't name itself in its own body.
  auto visit = [&](auto& self, const std::vector<std::unique_ptr<SceneObject>>& list) -> void {
    for (const auto& o : list) {
      if (!o->activeInHierarchy()) continue;
      if (o->tag() == tag) out.push_back(o.get());
      self(self, o->children());
    }
  };
  visit(visit, roots_);
  return out;
}

SceneObject* Engine::findPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  SceneObject* start = nullptr;
  // A single name is looked for among active objects anywhere first, and only then among roots,
  // where an inactive one can also be found. A trailing slash leaves `rest` empty, so "Canvas/" is
  // treated as "Canvas".
  if (rest.empty()) start = find(first);
  if (!start) {
    // Takes the first active root of that name, or the first inactive one when no active root has
    // it.
    for (const auto& r : roots_)
      if (r->name() == first && (!start || (!start->activeInHierarchy() && r->activeInHierarchy())))
        start = r.get();
  }
  if (!start) {
    // Positions count from 0 and are tried after root names: "2/Panel" begins at a root named "2"
    // if there is one, otherwise at the third root.
    int index = -1;
    bool numeric = !first.empty() && std::all_of(first.begin(), first.end(),
                                                 [](char ch) { return ch >= '0' && ch <= '9'; });
    if (numeric) index = std::stoi(std::string(first));
    if (index >= 0 && index < static_cast<int>(roots_.size()))
      start = roots_[static_cast<size_t>(index)].get();
  }
  // For a longer path, an active object deeper in the scene is the last choice for the first step,
  // after root names and positions.
  if (!start && !rest.empty()) start = find(first);
  if (!start) return nullptr;
  return rest.empty() ? start : start->findPath(rest);
}

void Engine::destroy(SceneObject& object) {
  if (object.removalPending_) return;
  std::vector<Component*> tree;
  collectComponents(object, tree);
  // Marks everything the tree holds now, so that a later destroy of one of its parts returns early
  // and the hook lists skip its components at once, although they stay in memory until the
  // removals are processed.
  auto mark = [](auto& self, SceneObject& o) -> void {
    o.removalPending_ = true;
    for (auto& c : o.children_) self(self, *c);
  };
  mark(mark, object);
  for (Component* c : tree) c->removalPending_ = true;
  pendingObjectRemovals_.push_back(&object);
}

void Engine::destroy(Component& component) {
  if (component.removalPending_) return;
  component.removalPending_ = true;
  pendingComponentRemovals_.push_back(&component);
}

SceneObject& Engine::instantiate(const Template& templ, SceneObject* parent) {
  return scenes().instantiate(*this, templ, parent);
}

// Lists an object's own components before those of its children; awakeTree and removeTree call
// their hooks in this order.
void Engine::collectComponents(SceneObject& root, std::vector<Component*>& out) {
  for (auto& c : root.components_) out.push_back(c.get());
  for (auto& child : root.children_) collectComponents(*child, out);
}

void Engine::processRemovals() {
  // Removal handlers may ask for more removals; those take effect in this same pass.
  while (!pendingObjectRemovals_.empty() || !pendingComponentRemovals_.empty()) {
    // Moved into a local list because onRemoved may queue more while this one is walked; the outer
    // loop picks those up. Lone components go before objects, since freeing a tree frees its
    // components too.
    auto components = std::move(pendingComponentRemovals_);
    pendingComponentRemovals_.clear();
    for (Component* c : components) {
      // Only a component that has had its awake is told of its removal. Every list and timer then
      // lets go of it before the last erase frees it.
      if (c->awoken_) c->onRemoved();
      scheduler_.cancelAll(*c);
      std::erase(components_, c);
      forget(c);
      c->object_->forgetWatcher(*c);
      auto& list = c->object_->components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    auto objects = std::move(pendingObjectRemovals_);
    pendingObjectRemovals_.clear();
    for (SceneObject* o : objects) removeTree(*o, true);
  }
}

void Engine::removeTree(SceneObject& object, bool notify) {
  std::vector<Component*> tree;
  collectComponents(object, tree);
  // All hooks run before anything is unregistered, so each one can still reach the other
  // components of the tree.
  if (notify)
    for (Component* c : tree)
      if (c->awoken_) c->onRemoved();
  for (Component* c : tree) {
    scheduler_.cancelAll(*c);
    forget(c);
  }
  std::erase_if(components_, [&tree](Component* c) {
    return std::find(tree.begin(), tree.end(), c) != tree.end();
  });
  // Keeps the tree alive until the function returns: the filters below still follow parent_
  // pointers through it.
  std::unique_ptr<SceneObject> owned;
  if (object.parent_) {
    owned = object.parent_->releaseChild(&object);
  } else {
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
      if (it->get() == &object) {
        owned = std::move(*it);
        roots_.erase(it);
        break;
      }
  }
  // Other pending removals inside this tree are covered by this one.
  std::erase_if(pendingObjectRemovals_, [&](SceneObject* o) {
    for (SceneObject* at = o; at; at = at->parent_)
      if (at == &object) return true;
    return false;
  });
  std::erase_if(pendingComponentRemovals_, [&tree](Component* c) {
    return std::find(tree.begin(), tree.end(), c) != tree.end();
  });
}

// --- Component bookkeeping ----------------------------------------------------------------------

Engine::KindList* Engine::kindList(const TypeInfo& kind) {
  // The pointer returned goes stale when a new kind is added to kinds_, so it must not be kept
  // across calls that can create components.
  for (KindList& k : kinds_)
    if (k.kind == &kind) return &k;
  return nullptr;
}

void Engine::forget(Component* c) {
  const TypeInfo& type = c->typeInfo();
  // The kind's entry stays even when emptied, which keeps the lookup order and the positions used
  // by forEachEnabledOfKind. Removing from components_ is left to the callers.
  if (KindList* k = kindList(type)) std::erase(k->components, c);
  if (type.updates) std::erase(updaters_, c);
  if (type.fixedUpdates) std::erase(fixedUpdaters_, c);
  if (type.lateUpdates) std::erase(lateUpdaters_, c);
  if (!c->started_) std::erase(unstarted_, c);
}

void Engine::registerComponent(Component& c) {
  components_.push_back(&c);
  const TypeInfo& type = c.typeInfo();
  KindList* k = kindList(type);
  if (!k) k = &kinds_.emplace_back(KindList{&type, {}});
  k->components.push_back(&c);
  if (type.updates) updaters_.push_back(&c);
  if (type.fixedUpdates) fixedUpdaters_.push_back(&c);
  if (type.lateUpdates) lateUpdaters_.push_back(&c);
  unstarted_.push_back(&c);
  startsDue_ = true;
  // By now the component is in every list, so its own awake can already find it. During a load,
  // awakeTree wakes it once the tree is complete.
  if (loadingDepth_ == 0) awakeComponent(c);
}

void Engine::awakeComponent(Component& c) {
  if (c.awoken_ || c.removalPending_ || !c.object_->activeInHierarchy()) return;
  // Set first, so that a state change made inside awake doesn't wake the component a second time.
  c.awoken_ = true;
  c.awake();
  componentStateChanged(c);
}

void Engine::componentStateChanged(Component& c) {
  if (!c.awoken_) {
    if (loadingDepth_ == 0 && c.object_->activeInHierarchy()) awakeComponent(c);
    return;
  }
  // Hooks follow the combined state: deactivating the object of an already disabled component
  // changes nothing and calls nothing.
  bool effective = c.enabled_ && c.object_->activeInHierarchy();
  if (effective == c.effectiveEnabled_) return;
  // Stored before the hook runs, so that a hook which switches its own component is compared with
  // the new state.
  c.effectiveEnabled_ = effective;
  if (effective && !c.started_) startsDue_ = true;
  if (effective)
    c.onEnable();
  else
    c.onDisable();
}

void Engine::awakeTree(SceneObject& root) {
  std::vector<Component*> tree;
  collectComponents(root, tree);
  // An awake may take out part of the tree; a ref then gives null where a plain pointer would
  // dangle.
  std::vector<Ref<Component>> refs(tree.begin(), tree.end());
  for (auto& ref : refs)
    if (Component* c = ref.get()) awakeComponent(*c);
}

// --- Scenes -------------------------------------------------------------------------------------

void Engine::setSceneList(std::vector<SceneEntry> scenes) {
  sceneList_ = std::move(scenes);
}

bool Engine::loadScene(std::string_view name) {
  for (size_t i = 0; i < sceneList_.size(); ++i)
    if (sceneList_[i].name == name) return loadScene(static_cast<int>(i));
  log_.write("Unknown scene: " + std::string(name));
  return false;
}

bool Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneList_.size())) {
    log_.write("Unknown scene index: " + std::to_string(buildIndex));
    return false;
  }
  log_.write("Scene requested: " + sceneList_[static_cast<size_t>(buildIndex)].name);
  // A later request in the same frame replaces this one.
  pendingSceneLoad_ = buildIndex;
  return true;
}

void Engine::loadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneList_.size()))
    throw ContentError("no scene at build index " + std::to_string(buildIndex));
  performSceneLoad(buildIndex);
}

void Engine::performSceneLoad(int index) {
  const SceneEntry& entry = sceneList_[static_cast<size_t>(index)];
  // Removal hooks still see the old scene's name and index, while awakes in the new scene see the
  // new ones.
  clearScene();
  sceneName_ = entry.name;
  sceneIndex_ = index;
  scenes().loadScene(*this, entry.file);
}

void Engine::openScene(std::string name, const std::function<void(Engine&)>& build) {
  clearScene();
  sceneName_ = std::move(name);
  sceneIndex_ = -1;
  build(*this);
}

void Engine::clearScene() {
  paused_ = false;
  // A scene opens at normal speed, its physics clock starting with the frame that loads it (at
  // most one step of it): neither the time scale nor the fraction of a step that the scene
  // before left over carries into it. A race restarted from the end panel (time scale 0) would
  // otherwise run its first frame without game time and its steps out of phase with its
  // frames, and end differently from the same race in a fresh engine.
  time_.timeScale_ = 1;
  // With a step of 0.02, a frame of 0.016 leaves 0.016 here, and a frame of 0.05 leaves 0.02,
  // exactly one step.
  time_.physicsAccumulator_ = std::min(static_cast<double>(time_.unscaledFrameDelta_),
                                       static_cast<double>(time_.fixedDeltaTime_));
  while (!roots_.empty()) removeTree(*roots_.back(), true);
  pendingObjectRemovals_.clear();
  pendingComponentRemovals_.clear();
  components_.clear();
  // Kinds are forgotten too, so the lookup order in the next scene depends on that scene alone.
  kinds_.clear();
  updaters_.clear();
  fixedUpdaters_.clear();
  lateUpdaters_.clear();
  unstarted_.clear();
  scheduler_.clear();
  // Drops a load requested by a removal hook during the clearing; performSceneLoad holds its own
  // index and is not affected.
  pendingSceneLoad_ = -1;
}

}  // namespace platform
