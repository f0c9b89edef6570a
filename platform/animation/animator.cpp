/*
 * Plays an animator controller on a scene object and the objects below it. Binding turns each clip
 * curve into an index into a list of channels, and records every channel's rest value at that
 * moment. Each advance steps all layers, testing transitions against the parameters, then mixes
 * the layers into one buffer of four floats per channel and writes that buffer to the scene.
 * Setters only store parameter values, which take effect at the next advance, while play changes
 * state at once. Without a usable controller the component still stores parameters and remembers
 * the last state asked for.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/animation/animation_library.h"
#include "platform/core/content_problems.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"

namespace platform {

ROOFTOP_DEFINE_COMPONENT(Animator)

void Animator::describe(Describe<Animator>& d) {
  d.field("initialState", &Animator::initialState);
  // A new name takes effect at the next play or advance, which compare it with the name last
  // bound.
  d.field("controller", &Animator::controller);
  d.field("unscaledTime", &Animator::unscaledTime);
  d.field("onlyWhenSeen", &Animator::onlyWhenSeen);
  d.method("rebind", &Animator::rebind);
}

// 32-bit FNV-1a over the bytes of the name. States and parameters are matched by this value, so it
// has to agree with the ids and hashes the controller holds. The result may be negative, since the
// final cast keeps the bits.
int Animator::stringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    // The cast keeps bytes above 127 from being sign-extended, which would flip the upper bits of
    // the hash where char is signed.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// --- Parameters --------------------------------------------------------------------------------

Animator::Parameter* Animator::find(int id) {
  for (auto& p : parameters_)
    if (p.id == id) return &p;
  return nullptr;
}

const Animator::Parameter* Animator::find(int id) const {
  for (const auto& p : parameters_)
    if (p.id == id) return &p;
  return nullptr;
}

// Finds the slot or appends one with value 0. Appending can reallocate parameters_, so a returned
// reference is good only until the next slot call; lasting links are kept as indexes in
// paramSlots_.
Animator::Parameter& Animator::slot(int id) {
  if (Parameter* p = find(id)) return *p;
  parameters_.push_back(Parameter{id, 0, 0, false, {}});
  return parameters_.back();
}

Animator::Parameter& Animator::slot(std::string_view name) {
  Parameter& p = slot(stringToHash(name));
  // A slot first made by id has no name; the first access by name supplies it.
  if (p.name.empty()) p.name = name;
  return p;
}

void Animator::setBool(int id, bool value) {
  slot(id).value = value ? 1 : 0;
}
void Animator::setFloat(int id, float value) {
  slot(id).value = value;
}
void Animator::setInteger(int id, int value) {
  slot(id).value = value;
}
void Animator::setTrigger(int id) {
  Parameter& p = slot(id);
  // fired counts every call and drops back to 0 only in rebind, while pending is a single flag:
  // three calls before a transition give fired 3 but let just one transition through.
  ++p.fired;
  p.pending = true;
}

void Animator::setBool(std::string_view name, bool v) {
  slot(name).value = v ? 1 : 0;
}
void Animator::setFloat(std::string_view name, float v) {
  slot(name).value = v;
}
void Animator::setInteger(std::string_view name, int v) {
  slot(name).value = v;
}
void Animator::setTrigger(std::string_view name) {
  Parameter& p = slot(name);
  ++p.fired;
  p.pending = true;
}

bool Animator::getBool(int id) const {
  const Parameter* p = find(id);
  return p && p->value != 0;
}
float Animator::getFloat(int id) const {
  const Parameter* p = find(id);
  return p ? static_cast<float>(p->value) : 0.0f;
}
int Animator::getInteger(int id) const {
  const Parameter* p = find(id);
  // The cast drops the fraction, so a parameter set to 2.9 reads as 2.
  return p ? static_cast<int>(p->value) : 0;
}
bool Animator::triggerSet(int id) const {
  const Parameter* p = find(id);
  return p && p->pending;
}
int Animator::triggerCount(int id) const {
  const Parameter* p = find(id);
  return p ? p->fired : 0;
}

// --- States ------------------------------------------------------------------------------------

void Animator::play(std::string_view state) {
  play(stringToHash(state));
}

// Starts the state at once, with no fade, in the first layer that has it; other layers carry on.
// Hash 0 restarts whatever each layer is playing. Playing the current state again also restarts it
// from time 0.
void Animator::play(int stateHash) {
  ++playCount_;
  // Binding comes first so that the hash is looked up in the controller now named, not in the one
  // bound before.
  if (controller != boundController_ || !bound_) bind();
  if (!ctrl_) {
    if (stateHash != 0) {
      // With no controller there is nothing to look the hash up in, so it is kept for bind to
      // apply later.
      currentState_ = stateHash;
      stateChosen_ = true;
    }
    return;
  }
  const auto& layers = ctrl_->layers();
  if (stateHash == 0) {
    for (size_t i = 0; i < layers_.size(); ++i) enterState(i, layers_[i].state, 0);
    return;
  }
  for (size_t i = 0; i < layers.size(); ++i) {
    int s = layers[i].findState(stateHash);
    if (s < 0) continue;
    enterState(i, s, 0);
    return;
  }
  engine().log().write("Animator on " + object().path() + ": " + ctrl_->file() +
                       " has no state with hash " + std::to_string(stateHash));
}

int Animator::currentStateHash() const {
  // Layer 0 speaks for the whole animator; a state played in a higher layer does not show here.
  // The bound controller must have at least one layer.
  if (ctrl_) return ctrl_->layers()[0].states[static_cast<size_t>(layers_[0].state)].hash;
  return stateChosen_ ? currentState_ : stringToHash(initialState);
}

std::string Animator::currentStateName() const {
  if (ctrl_) return ctrl_->layers()[0].states[static_cast<size_t>(layers_[0].state)].name;
  // A state chosen without a controller is known only by its hash, so no name can be given.
  // initialState is used just here and in currentStateHash; a bound controller starts its layers
  // in their own initial states.
  return stateChosen_ ? std::string() : initialState;
}

// Never returns 0 or less, so callers may divide by it.
float Animator::stateLength(const ControllerLayer& layer, int state) const {
  const ControllerState& s = layer.states[static_cast<size_t>(state)];
  // A state without a clip (or with an empty one) counts its time in seconds.
  return s.clip && s.clip->length() > 0 ? s.clip->length() : 1.0f;
}

float Animator::normalizedTime(int layer) const {
  if (!ctrl_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0;
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  // Not wrapped for looping states: 3 seconds into a 2-second clip gives 1.5.
  return run.time / stateLength(ctrl_->layers()[static_cast<size_t>(layer)], run.state);
}

// Share of the new state in a running fade: 0.1 s into a 0.25 s fade gives 0.4. Without a fade, or
// for a layer that does not exist, the answer is 1, meaning the current state shows alone.
float Animator::fadeWeight(int layer) const {
  if (!ctrl_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return 1;
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (run.from < 0 || !(run.fadeDuration > 0)) return 1;
  return std::min(1.0f, run.fadeTime / run.fadeDuration);
}

// Makes state the current one from time 0. With a fade, the old state either keeps running as the
// source or, if a fade was already under way, is replaced by a frozen copy of the mixed pose.
// Without a fade, a running one is dropped and the new state shows at once.
void Animator::enterState(size_t layer, int state, float fade) {
  LayerRun& run = layers_[layer];
  if (fade > 0 && run.from >= 0) {
    // A fade cut short: the next one starts from the pose as it shows now, so nothing snaps
    // back to where the first fade was going.
    layerPose(layer, to_);
    for (int ch : layerChannels_[layer]) {
      const size_t at = static_cast<size_t>(ch) * 4;
      std::copy_n(&to_[at], 4, &held_[layer][at]);
    }
    run.fromHeld = true;
    // Here from only marks that a fade is running and names the state for describeState; its clip
    // is not sampled while fromHeld is set.
    run.from = run.state;
    run.fadeTime = 0;
    run.fadeDuration = fade;
  } else if (fade > 0) {
    run.from = run.state;
    run.fromTime = run.time;
    run.fromHeld = false;
    run.fadeTime = 0;
    run.fadeDuration = fade;
  } else {
    run.from = -1;
    run.fromHeld = false;
  }
  run.state = state;
  run.time = 0;
}

void Animator::rebind() {
  // Slots stay allocated (and keep their names) so the next sets do no heap work.
  for (auto& p : parameters_) {
    // bind gives defaults only to slots it creates, so slots that already exist must be cleared
    // here and given their defaults below.
    p.value = 0;
    p.fired = 0;
    p.pending = false;
  }
  if (ctrl_) {
    for (size_t i = 0; i < paramSlots_.size(); ++i)
      parameters_[static_cast<size_t>(paramSlots_[i])].value = ctrl_->parameters()[i].defaultValue;
    // Must come before bind, which records rest values afresh from the objects; without this step
    // the current animated pose would become the new rest.
    restoreRest();
  }
  stateChosen_ = false;
  currentState_ = 0;
  ++rebindCount_;
  bind();  // the targets are looked up again
}

// --- Binding -----------------------------------------------------------------------------------

void Animator::awake() {
  bind();
}

void Animator::bind() {
  // Set before anything can fail, so a missing or broken controller is not tried again on every
  // advance, only after the name changes or rebind is called.
  bound_ = true;
  boundController_ = controller;
  ctrl_ = nullptr;
  channels_.clear();
  layers_.clear();
  if (controller.empty()) return;
  try {
    ctrl_ = &engine().animations().controller(controller);
  } catch (const ContentError& e) {
    // The log names every animator left still; standard error names the broken file once.
    engine().log().write("Animator on " + object().path() + " plays nothing: " + e.what());
    tellContentProblem(
        nullptr, std::string("animation: ") + e.what() + " (every animator on it plays nothing)");
    return;
  }
  paramSlots_.clear();
  for (const ControllerParameter& p : ctrl_->parameters()) {
    // Asked before slot creates the entry. A value set by the game before binding is kept; only a
    // parameter not yet seen takes the controller's default.
    const bool fresh = find(p.id) == nullptr;
    Parameter& s = slot(p.name);
    if (fresh) s.value = p.defaultValue;
    // An index and not a pointer, because later parameters may make the vector reallocate.
    // paramSlots_ runs parallel to the controller's parameter list, which is how conditions and
    // speed parameters refer to it.
    paramSlots_.push_back(static_cast<int>(&s - parameters_.data()));
  }
  layers_.resize(ctrl_->layers().size());
  for (size_t i = 0; i < layers_.size(); ++i) layers_[i].state = ctrl_->layers()[i].initialState;
  // A state played before the controller was bound.
  if (stateChosen_) {
    // As in play, the first layer that has the state takes it. If none has it, the request is
    // dropped and the layers keep their initial states.
    for (size_t i = 0; i < layers_.size(); ++i) {
      int s = ctrl_->layers()[i].findState(currentState_);
      if (s >= 0) {
        layers_[i].state = s;
        break;
      }
    }
    stateChosen_ = false;
  }
  resolveChannels();
}

namespace {

// Returns the first component whose kind matches exactly, or null if there is none.
Component* componentOfKind(SceneObject& o, const std::string& kind) {
  for (const auto& c : o.components())
    if (c->typeInfo().kind == kind) return c.get();
  return nullptr;
}

}  // namespace

// Builds the tables that let a frame run without path or name lookups. curveChannels_ lists the
// channel of every curve, clip after clip, and clipOffsets_ says where each clip begins: with
// clips of 3 and 2 curves the offsets are 0 and 3, and the second clip's last curve is entry 4.
// Objects must be in their rest placement when this runs.
void Animator::resolveChannels() {
  channels_.clear();
  lifelines_.clear();
  clipOffsets_.clear();
  curveChannels_.clear();
  std::vector<std::string> unresolved;
  for (const AnimationClip* clip : ctrl_->clips()) {
    clipOffsets_.push_back(static_cast<int>(curveChannels_.size()));
    for (const AnimationCurve& curve : clip->curves()) {
      SceneObject* target = curve.path.empty() ? &object() : object().findPath(curve.path);
      Component* component = nullptr;
      if (target && curve.kind == CurveProperty::Field) {
        component = componentOfKind(*target, curve.component);
        if (!component) target = nullptr;
      }
      if (!target) {
        // The placeholder keeps later curves at their right positions; evaluate skips a negative
        // channel.
        curveChannels_.push_back(-1);
        unresolved.push_back(clip->file() + " " + curve.path + " " + curve.property);
        continue;
      }
      ChannelKind kind = ChannelKind::Field;
      switch (curve.kind) {
        case CurveProperty::Position:
          kind = ChannelKind::Position;
          break;
        case CurveProperty::Rotation:
          kind = ChannelKind::Rotation;
          break;
        case CurveProperty::Scale:
          kind = ChannelKind::Scale;
          break;
        case CurveProperty::ActiveSelf:
          kind = ChannelKind::Active;
          break;
        case CurveProperty::Field:
          break;
      }
      const FieldInfo* field = component ? component->typeInfo().field(curve.field) : nullptr;
      void* address = field && field->address ? field->address(*component) : nullptr;
      int found = -1;
      // Curves from different clips that move the same thing share one channel, so states and
      // layers can be blended on it. Object channels have a null address and are told apart by
      // kind and object alone.
      for (size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        if (c.kind == kind && c.object == target && c.address == address) {
          found = static_cast<int>(i);
          break;
        }
      }
      if (found < 0) {
        Channel c;
        c.kind = kind;
        c.object = target;
        c.objectAlive = target->liveness().get();
        // Channels hold raw pointers to the liveness records; lifelines_ keeps those records alive
        // so they can still be asked after the object is gone.
        lifelines_.push_back(target->liveness());
        if (component) {
          c.component = component;
          c.componentAlive = component->liveness().get();
          lifelines_.push_back(component->liveness());
        }
        c.address = address;
        c.value = field ? field->value : FieldValue::None;
        c.width = curve.width;
        switch (kind) {
          case ChannelKind::Position:
          case ChannelKind::Scale: {
            const Vec3& v =
                kind == ChannelKind::Position ? target->localPosition() : target->localScale();
            c.rest[0] = v.x;
            c.rest[1] = v.y;
            c.rest[2] = v.z;
            break;
          }
          case ChannelKind::Rotation: {
            const Quat& q = target->localRotation();
            // The order is w, x, y, z, the same in which writePose builds the Quat again.
            c.rest[0] = q.w;
            c.rest[1] = q.x;
            c.rest[2] = q.y;
            c.rest[3] = q.z;
            break;
          }
          case ChannelKind::Active:
            c.rest[0] = target->activeSelf() ? 1.0f : 0.0f;
            break;
          case ChannelKind::Field:
            if (c.value == FieldValue::Bool)
              c.rest[0] = *static_cast<bool*>(address) ? 1.0f : 0.0f;
            else if (c.value == FieldValue::Int)
              c.rest[0] = static_cast<float>(*static_cast<int*>(address));
            else
              std::copy_n(static_cast<float*>(address), c.width, c.rest);
            break;
        }
        found = static_cast<int>(channels_.size());
        channels_.push_back(std::move(c));
      }
      curveChannels_.push_back(found);
    }
  }
  // The channels each layer moves: any state's clip may touch them.
  const auto& layers = ctrl_->layers();
  // A layer owns the channels of all its states, not just the playing one. When a state lacks a
  // curve that another state has, the channel can then go back to rest and not stay where the
  // other left it.
  layerChannels_.assign(layers.size(), {});
  for (size_t li = 0; li < layers.size(); ++li) {
    std::vector<int>& list = layerChannels_[li];
    for (const ControllerState& s : layers[li].states) {
      if (s.clipIndex < 0) continue;
      const size_t first = static_cast<size_t>(clipOffsets_[static_cast<size_t>(s.clipIndex)]);
      const size_t count = s.clip->curves().size();
      for (size_t k = first; k < first + count; ++k) {
        int ch = curveChannels_[k];
        if (ch >= 0 && std::find(list.begin(), list.end(), ch) == list.end()) list.push_back(ch);
      }
    }
    std::sort(list.begin(), list.end());
  }
  pose_.assign(channels_.size() * 4, 0.0f);
  from_.assign(channels_.size() * 4, 0.0f);
  to_.assign(channels_.size() * 4, 0.0f);
  // Each layer needs its own held pose, as several layers can be in interrupted fades at once;
  // from_ and to_ are scratch shared by all layers.
  held_.assign(layers.size(), std::vector<float>(channels_.size() * 4, 0.0f));
  if (!unresolved.empty()) {
    std::string line =
        "Animator on " + object().path() + ": " + ctrl_->file() + " finds no target for";
    for (const std::string& u : unresolved) line += " [" + u + "]";
    engine().log().write(line);
  }
}

// Looks up the same objects and components as resolveChannels but returns the misses as text and
// leaves the current binding alone. A controller that cannot be loaded gives its error as the only
// entry; an unnamed one gives an empty list.
std::vector<std::string> Animator::bindingProblems() {
  std::vector<std::string> out;
  if (controller.empty()) return out;
  const AnimatorController* c = nullptr;
  try {
    c = &engine().animations().controller(controller);
  } catch (const ContentError& e) {
    out.push_back(e.what());
    return out;
  }
  for (const AnimationClip* clip : c->clips()) {
    for (const AnimationCurve& curve : clip->curves()) {
      SceneObject* target = curve.path.empty() ? &object() : object().findPath(curve.path);
      const std::string where =
          "clip " + clip->file() + ": curve \"" + curve.path + "\" " + curve.property;
      if (!target) {
        out.push_back(where + ": no object at that path below " + object().name());
        continue;
      }
      if (curve.kind == CurveProperty::Field && !componentOfKind(*target, curve.component))
        out.push_back(where + ": " + target->name() + " has no " + curve.component);
    }
  }
  return out;
}

// --- The frame ---------------------------------------------------------------------------------

bool Animator::conditionsHold(const ControllerTransition& t) const {
  for (const TransitionCondition& c : t.conditions) {
    const Parameter& p =
        parameters_[static_cast<size_t>(paramSlots_[static_cast<size_t>(c.parameter)])];
    bool ok = false;
    switch (c.test) {
      case TransitionCondition::Test::Set:
        ok = p.pending;
        break;
      case TransitionCondition::Test::IsTrue:
        ok = p.value != 0;
        break;
      case TransitionCondition::Test::IsFalse:
        ok = p.value == 0;
        break;
      case TransitionCondition::Test::Greater:
        ok = p.value > c.value;
        break;
      case TransitionCondition::Test::Less:
        ok = p.value < c.value;
        break;
      case TransitionCondition::Test::Equals:
        ok = p.value == c.value;
        break;
      case TransitionCondition::Test::NotEqual:
        ok = p.value != c.value;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

float Animator::stateSpeed(const ControllerState& s) const {
  // A negative index means the state has no speed parameter. Otherwise the two multiply: speed 1.5
  // with a parameter at 2 runs at 3, and a parameter at 0 stops the state's clock.
  if (s.speedParameter < 0) return s.speed;
  const double factor =
      parameters_[static_cast<size_t>(paramSlots_[static_cast<size_t>(s.speedParameter)])].value;
  // A factor that is not a number leaves the state at its own speed.
  return std::isfinite(factor) ? s.speed * static_cast<float>(factor) : s.speed;
}

// Clears only triggers this transition tested, and leaves their fired counts as they are. Layers
// share the parameters and step in order, so a trigger used up by layer 0 is no longer set when
// layer 1 is stepped.
void Animator::useUpTriggers(const ControllerTransition& t) {
  for (const TransitionCondition& c : t.conditions)
    if (c.test == TransitionCondition::Test::Set)
      parameters_[static_cast<size_t>(paramSlots_[static_cast<size_t>(c.parameter)])].pending =
          false;
}

// Moves one layer on by the given seconds, then takes at most one transition. Clocks go first, so
// exit times are tested against the time this frame reaches.
void Animator::stepLayer(size_t index, float seconds) {
  const ControllerLayer& layer = ctrl_->layers()[index];
  LayerRun& run = layers_[index];
  const ControllerState& playing = layer.states[static_cast<size_t>(run.state)];
  run.time += seconds * stateSpeed(playing);
  if (run.from >= 0) {
    // A held source is a fixed pose and has no clock to move.
    if (!run.fromHeld)
      run.fromTime += seconds * stateSpeed(layer.states[static_cast<size_t>(run.from)]);
    // Fades run in plain seconds; the speed of the states does not stretch them.
    run.fadeTime += seconds;
    if (run.fadeTime >= run.fadeDuration) {
      run.from = -1;
      run.fromHeld = false;
    }
  }
  // The order of this list is the priority: the first transition whose exit time and conditions
  // are met wins.
  for (int ti : layer.leaving[static_cast<size_t>(run.state)]) {
    const ControllerTransition& t = layer.transitions[static_cast<size_t>(ti)];
    // Exit time is a share of the state's length: 0.9 on a 2-second clip opens the transition at
    // 1.8 s. As run.time does not wrap, it stays open in later loops.
    if (t.hasExitTime && run.time / stateLength(layer, run.state) < t.exitTime) continue;
    if (!conditionsHold(t)) continue;
    // Taken: the triggers it tested are used up.
    useUpTriggers(t);
    // An any-state transition to the state that plays keeps it playing: what holds first
    // decides, and a move fired again while it shows is not played once more after it.
    if (t.from < 0 && t.to == run.state && !t.toSelf) break;
    // The new state begins at exactly 0; time past the exit point is not carried over. Returning
    // here also skips the absorbing below, so other pending triggers reach the new state.
    enterState(index, t.to, t.duration);
    return;
  }
  // Reached only when the state plays on. The triggers it absorbs are dropped, so pressing one now
  // does not set off a move later.
  for (int trigger : playing.absorbs)
    parameters_[static_cast<size_t>(paramSlots_[static_cast<size_t>(trigger)])].pending = false;
}

// Writes only the channels that the state's clip has curves for. The caller has to fill the rest
// values first, or old numbers would remain in the others.
void Animator::evaluate(const ControllerLayer& layer, int state, float time, float* out) const {
  const ControllerState& s = layer.states[static_cast<size_t>(state)];
  if (!s.clip) return;
  const float t = s.clip->clipTime(time, s.loop);
  const auto& curves = s.clip->curves();
  const size_t first = static_cast<size_t>(clipOffsets_[static_cast<size_t>(s.clipIndex)]);
  for (size_t i = 0; i < curves.size(); ++i) {
    const int ch = curveChannels_[first + i];
    if (ch >= 0) curves[i].sample(t, out + static_cast<size_t>(ch) * 4);
  }
}

namespace {

// out = a + (b - a) * w; rotations blend the short way round and stay unit length.
void blend(float* out, const float* a, const float* b, float w, bool rotation) {
  if (!rotation) {
    for (int k = 0; k < 4; ++k) out[k] = a[k] + (b[k] - a[k]) * w;
    return;
  }
  const float d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
  // A quaternion and its negation are the same rotation. A negative dot product means b lies on
  // the far side, so its sign is flipped to take the shorter arc.
  const float sb = d < 0 ? -1.0f : 1.0f;
  float len = 0;
  for (int k = 0; k < 4; ++k) {
    out[k] = a[k] + (sb * b[k] - a[k]) * w;
    len += out[k] * out[k];
  }
  len = std::sqrt(len);
  // Two opposite inputs could cancel to zero length, which must not be divided by.
  if (len > 0)
    for (int k = 0; k < 4; ++k) out[k] /= len;
}

}  // namespace

// One frame of the animator. A changed controller name is bound first, then states move, then the
// pose is mixed and written.
void Animator::advance(float seconds) {
  if (controller != boundController_ || !bound_) bind();
  if (!ctrl_) return;
  const auto& layers = ctrl_->layers();
  for (size_t i = 0; i < layers.size(); ++i) stepLayer(i, seconds);
  // Checked after the layers have stepped, so an unseen animator keeps its clocks, transitions and
  // triggers up to date and shows the right pose once it is in view again.
  if (onlyWhenSeen && !inSight()) return;
  ++posesWritten_;

  // One full-weight layer covers every channel; otherwise what no layer writes stays at rest.
  if (layers.size() > 1 || layers[0].weight < 1)
    for (size_t ch = 0; ch < channels_.size(); ++ch)
      std::copy_n(channels_[ch].rest, 4, &pose_[ch * 4]);
  // Later layers go over earlier ones, each only on its own channels. A layer at weight 1 replaces
  // what lies below it; one at 0.25 moves the value a quarter of the way to its own.
  for (size_t li = 0; li < layers.size(); ++li) {
    const ControllerLayer& layer = layers[li];
    const LayerRun& run = layers_[li];
    const std::vector<int>& list = layerChannels_[li];
    if (!(layer.weight > 0) || list.empty()) continue;
    // Unanimated channels of the state hold their bound values.
    if (run.from < 0 && layer.weight >= 1) {
      // The common case, one state at full weight: straight into the pose.
      for (int ch : list) restInto(pose_, ch);
      evaluate(layer, run.state, run.time, pose_.data());
      continue;
    }
    layerPose(li, to_);
    for (int ch : list) {
      const size_t at = static_cast<size_t>(ch) * 4;
      if (layer.weight >= 1)
        std::copy_n(&to_[at], 4, &pose_[at]);
      else
        blend(&pose_[at], &pose_[at], &to_[at], layer.weight, isRotation(ch));
    }
  }
  writePose();
}

// Mixes one layer's pose, fade included, into out, touching only that layer's channels. out must
// not be from_, which serves as scratch for the fading state.
void Animator::layerPose(size_t li, std::vector<float>& out) {
  const ControllerLayer& layer = ctrl_->layers()[li];
  const LayerRun& run = layers_[li];
  const std::vector<int>& list = layerChannels_[li];
  for (int ch : list) restInto(out, ch);
  evaluate(layer, run.state, run.time, out.data());
  if (run.from < 0) return;
  // The held pose is the source unless the old state is still running, in which case that state is
  // sampled below.
  const float* source = held_[li].data();
  if (!run.fromHeld) {
    for (int ch : list) restInto(from_, ch);
    evaluate(layer, run.from, run.fromTime, from_.data());
    source = from_.data();
  }
  const float w = fadeWeight(static_cast<int>(li));
  for (int ch : list) {
    const size_t at = static_cast<size_t>(ch) * 4;
    blend(&out[at], &source[at], &out[at], w, isRotation(ch));
  }
}

bool Animator::inSight() {
  // A sphere about the figure, generous enough for its reach and a move's lift.
  const SceneObject& self = object();
  const Vec3 s = self.lossyScale();
  // The largest axis sizes the sphere, with signs dropped for mirrored scales. At scale 1.5 the
  // centre is 1.5 above the object's position and the radius is 3.
  const float size = std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
  return engine().animations().audience().sees(engine(), self.position() + Vec3{0, size, 0},
                                               2 * size);
}

void Animator::restInto(std::vector<float>& buffer, int channel) const {
  std::copy_n(channels_[static_cast<size_t>(channel)].rest, 4,
              &buffer[static_cast<size_t>(channel) * 4]);
}

bool Animator::isRotation(int channel) const {
  return channels_[static_cast<size_t>(channel)].kind == ChannelKind::Rotation;
}

// Puts pose_ into the scene. pose_ must hold a value for every channel, since all channels with a
// living object are written.
void Animator::writePose() {
  for (size_t ch = 0; ch < channels_.size(); ++ch) {
    const Channel& c = channels_[ch];
    // An object may have been destroyed since binding, so its pointer is not used before the
    // record says it lives.
    if (!c.objectAlive->alive) continue;
    SceneObject* o = c.object;
    const float* v = &pose_[ch * 4];
    // Unchanged placements are not written: a write marks the object as moved.
    switch (c.kind) {
      case ChannelKind::Position:
      case ChannelKind::Scale: {
        const Vec3 p{v[0], v[1], v[2]};
        if (c.kind == ChannelKind::Position) {
          if (!(o->localPosition() == p)) o->setLocalPosition(p);
        } else if (!(o->localScale() == p)) {
          o->setLocalScale(p);
        }
        break;
      }
      case ChannelKind::Rotation: {
        const Quat q{v[0], v[1], v[2], v[3]};
        if (!(o->localRotation() == q)) o->setLocalRotation(q);
        break;
      }
      case ChannelKind::Active:
        o->setActive(v[0] >= 0.5f);
        break;
      case ChannelKind::Field:
        // A component can go while its object stays, and address points into the component.
        if (!c.componentAlive->alive) break;
        if (c.value == FieldValue::Bool)
          *static_cast<bool*>(c.address) = v[0] >= 0.5f;
        else if (c.value == FieldValue::Int)
          *static_cast<int*>(c.address) = static_cast<int>(std::lround(v[0]));
        else
          std::copy_n(v, c.width, static_cast<float*>(c.address));
        // The value went in through a raw address, past any setter, so the component has to be
        // told. This happens on each write, even if the value is the same.
        c.component->fieldsChanged();
        break;
    }
  }
}

// Overwrites the whole pose buffer, so it undoes every layer at once. It needs the channels of the
// old binding and must run before they are cleared.
void Animator::restoreRest() {
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    std::copy_n(channels_[ch].rest, 4, &pose_[ch * 4]);
  writePose();
}

// --- Inspection --------------------------------------------------------------------------------

nlohmann::json Animator::describeState() const {
  nlohmann::json params = nlohmann::json::array();
  for (const auto& p : parameters_) {
    nlohmann::json e = {
        {"id", p.id}, {"value", p.value}, {"fired", p.fired}, {"pending", p.pending}};
    // Slots that have only been used by id have no name to show.
    if (!p.name.empty()) e["name"] = p.name;
    params.push_back(std::move(e));
  }
  nlohmann::json out = {{"state", currentStateHash()},
                        {"stateName", currentStateName()},
                        {"controller", controller},
                        {"parameters", std::move(params)}};
  if (ctrl_) {
    nlohmann::json layers = nlohmann::json::array();
    for (size_t i = 0; i < layers_.size(); ++i) {
      const ControllerLayer& l = ctrl_->layers()[i];
      const LayerRun& run = layers_[i];
      nlohmann::json e = {{"name", l.name},
                          {"state", l.states[static_cast<size_t>(run.state)].name},
                          {"normalizedTime", normalizedTime(static_cast<int>(i))}};
      if (run.from >= 0) {
        // For a fade that was cut short this names the state that was playing when the new fade
        // began, though the pose shown comes from the held copy.
        e["fadingFrom"] = l.states[static_cast<size_t>(run.from)].name;
        e["fadeWeight"] = fadeWeight(static_cast<int>(i));
      }
      layers.push_back(std::move(e));
    }
    out["layers"] = std::move(layers);
  }
  return out;
}

}  // namespace platform
