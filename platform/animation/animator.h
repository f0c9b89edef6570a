#pragma once
// Animation controller component: named parameters (bool, float, int, trigger) and, with a
// controller file, layers of states whose clips pose the object and its children. Names become
// identifiers once (`Animator::stringToHash`), so per-step use costs no string work.
//
// The engine advances every enabled animator once a frame, after the timers and before the
// late-frame hooks (the list in platform/core/engine.h): on game time, or on unscaled time when
// `unscaledTime` is set, so that time scale 0 freezes only the former.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/type_info.h"

namespace platform {

class AnimatorController;
class AnimationClip;
struct ControllerLayer;
struct ControllerState;
struct ControllerTransition;

class Animator : public Component {
  ROOFTOP_COMPONENT(Animator)
 public:
  // Controller file relative to the assets folder ("animation/controllers/chest.json"); empty:
  // parameters and states are only kept, nothing moves.
  std::string controller;
  bool unscaledTime = false;  // advance while game time is stopped
  // Pose only while a camera that draws this frame may see the object (a character's rig, whose
  // bones nothing but a picture reads): out of sight, states, transitions and times go on and
  // nothing is written; back in sight, the pose of that moment is written.
  bool onlyWhenSeen = false;

 private:
  // What every frame's advance reads first, next to the fields above.
  bool bound_ = false;
  const AnimatorController* ctrl_ = nullptr;
  std::string boundController_;

 public:
  // Without a controller: the state after creation and after rebind(). With one, each layer
  // starts in the controller's own initial state.
  std::string initialState = "Idle";

  // 32-bit FNV-1a of the name's bytes: the same identifier on every run and every machine.
  static int stringToHash(std::string_view name);

  // Bool, float and int parameters share one slot per identifier. Setting a parameter that
  // exists already does no heap work.
  void setBool(int id, bool value);
  void setFloat(int id, float value);
  void setInteger(int id, int value);
  void setTrigger(int id);
  bool getBool(int id) const;    // false when never set
  float getFloat(int id) const;  // 0 when never set
  int getInteger(int id) const;
  // Fired and not yet consumed: a trigger stays set until a transition whose conditions name it
  // is taken, or until rebind().
  bool triggerSet(int id) const;
  int triggerCount(int id) const;  // times fired since creation or rebind(), for tests

  // By name: the name is kept with the parameter the first time, for inspection.
  void setBool(std::string_view name, bool v);
  void setFloat(std::string_view name, float v);
  void setInteger(std::string_view name, int v);
  void setTrigger(std::string_view name);
  bool getBool(std::string_view name) const { return getBool(stringToHash(name)); }
  float getFloat(std::string_view name) const { return getFloat(stringToHash(name)); }
  int getInteger(std::string_view name) const { return getInteger(stringToHash(name)); }
  bool triggerSet(std::string_view name) const { return triggerSet(stringToHash(name)); }
  int triggerCount(std::string_view name) const { return triggerCount(stringToHash(name)); }

  // Starts a state from its beginning at once (no cross-fade), on the first layer that has it.
  void play(std::string_view state);
  // Hash 0 restarts the current state of every layer from its beginning.
  void play(int stateHash);
  // Layer 0's current state (the one being faded to during a cross-fade).
  int currentStateHash() const;
  std::string currentStateName() const;  // "" when the controller has no such state
  // Times a state was (re)started by play(), for tests; rebind() does not reset it.
  int playCount() const { return playCount_; }
  // Back to the initial state with every parameter cleared (to the controller's defaults); the
  // posed objects return to where they were bound and the targets are looked up again.
  void rebind();
  int rebindCount() const { return rebindCount_; }
  // Poses written since creation, for tests of what goes unposed out of sight.
  long posesWritten() const { return posesWritten_; }

  // The engine's animation phase: moves the states on by `seconds`, takes at most one
  // transition per layer, then writes the pose. Does no heap work once bound.
  void advance(float seconds);
  // The controller in use; null without one or when its file could not be read.
  const AnimatorController* boundController() const { return ctrl_; }
  // Layer 0's state time in lengths of its clip (1 = one full play).
  float normalizedTime(int layer = 0) const;
  // Weight of the state being faded to on `layer`: 1 outside a cross-fade.
  float fadeWeight(int layer = 0) const;

  // What the controller's clips would not find below this object: one line per missing target
  // or component ("clip FILE: curve PATH PROPERTY: ..."). Reads the controller; changes nothing.
  std::vector<std::string> bindingProblems();

  // The current state and every parameter, for the console and the inspector:
  // {"state": hash, "stateName": ..., "controller": ..., "layers": [...],
  //  "parameters": [{"name": ..., "id": ..., "value": ..., "fired": ..., "pending": ...}]}.
  nlohmann::json describeState() const;

  void awake() override;

 private:
  struct Parameter {
    int id;
    double value;  // bool as 0/1; double keeps every int exact
    int fired;
    bool pending;      // a trigger not yet consumed
    std::string name;  // empty when only ever set by identifier
  };
  struct LayerRun {
    int state = 0;
    float time = 0;  // seconds of clip time
    int from = -1;   // state faded from; -1 outside a cross-fade
    float fromTime = 0;
    float fadeTime = 0;
    float fadeDuration = 0;
    bool fromHeld = false;  // fading from the pose shown when a fade was cut short
  };
  enum class ChannelKind { Position, Rotation, Scale, Active, Field };
  // What one animated property writes to; the liveness blocks are kept by `lifelines_`.
  struct Channel {
    ChannelKind kind;
    FieldValue value = FieldValue::None;
    int width = 1;
    SceneObject* object = nullptr;
    const Liveness* objectAlive = nullptr;
    const Liveness* componentAlive = nullptr;  // Field only
    Component* component = nullptr;            // Field only
    void* address = nullptr;                   // Field only
    float rest[4] = {0, 0, 0, 0};
  };

  Parameter* find(int id);
  const Parameter* find(int id) const;
  Parameter& slot(int id);
  Parameter& slot(std::string_view name);
  void bind();
  void resolveChannels();
  void enterState(size_t layer, int state, float fade);
  bool conditionsHold(const ControllerTransition& t) const;
  void useUpTriggers(const ControllerTransition& t);
  float stateSpeed(const ControllerState& s) const;
  // The layer's pose as it shows now (its state, faded from where it came) into `out`, for the
  // channels the layer moves.
  void layerPose(size_t layer, std::vector<float>& out);
  void stepLayer(size_t index, float seconds);
  void evaluate(const ControllerLayer& layer, int state, float time, float* out) const;
  void writePose();
  void restInto(std::vector<float>& buffer, int channel) const;
  bool isRotation(int channel) const;
  void restoreRest();
  bool inSight();
  float stateLength(const ControllerLayer& layer, int state) const;

  std::vector<Parameter> parameters_;
  int currentState_ = 0;
  bool stateChosen_ = false;  // false: the initial state
  int playCount_ = 0;
  int rebindCount_ = 0;
  long posesWritten_ = 0;

  // What the bound controller (ctrl_ above) drives.
  std::vector<int> paramSlots_;  // controller parameter -> index into parameters_
  std::vector<LayerRun> layers_;
  std::vector<Channel> channels_;
  std::vector<std::shared_ptr<const Liveness>> lifelines_;
  std::vector<int> clipOffsets_;    // per controller clip: first entry in curveChannels_
  std::vector<int> curveChannels_;  // per clip curve: channel index, -1 when not found
  std::vector<std::vector<int>> layerChannels_;  // channels any state of the layer moves
  std::vector<float> pose_, from_, to_;          // 4 floats per channel
  std::vector<std::vector<float>> held_;         // per layer: the pose a cut-short fade left
};

}  // namespace platform
