#pragma once
// An animation controller: parameters with defaults, layers of states and the transitions
// between them. Read from a controller file (format in docs/animation.md); immutable once
// loaded, shared by every animator that names it. Names are kept with their identifiers
// (Animator::stringToHash), so nothing compares text while animators run.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class AnimationClip;

enum class ParameterType { Bool, Float, Int, Trigger };

struct ControllerParameter {
  std::string name;
  int id = 0;
  ParameterType type = ParameterType::Float;
  double defaultValue = 0;
};

struct TransitionCondition {
  enum class Test { Set, IsTrue, IsFalse, Greater, Less, Equals, NotEqual };
  int parameter = 0;  // index into the controller's parameters
  Test test = Test::Set;
  double value = 0;
};

struct ControllerTransition {
  int from = -1;  // state index; -1 for a transition from any state
  int to = 0;
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0;   // normalised time of the source state (1 = its clip's length)
  float duration = 0;   // cross-fade seconds
  bool toSelf = false;  // any-state transitions only: may restart the state it leads to
};

struct ControllerState {
  std::string name;
  int hash = 0;
  const AnimationClip* clip = nullptr;  // null: a state that moves nothing
  int clipIndex = -1;                   // index into the controller's clips
  float speed = 1;
  int speedParameter = -1;   // float parameter that multiplies `speed`; -1: none
  std::vector<int> absorbs;  // triggers used up while the state plays (parameter indices)
  bool loop = false;
};

struct ControllerLayer {
  std::string name;
  float weight = 1;
  int initialState = 0;
  std::vector<ControllerState> states;
  std::vector<ControllerTransition> transitions;  // any-state ones first, then in file order
  // Per state, the transitions tried while it plays, in order: those that leave it, and the
  // any-state ones that lead to it (which, when they hold, keep it playing).
  std::vector<std::vector<int>> leaving;
  int findState(int hash) const;  // -1 when none
};

class AnimationLibrary;

class AnimatorController {
 public:
  // Reads clips through `library`. Throws ContentError naming `file` and the place in it, for
  // a malformed file, a transition to a missing state, a condition on an unknown parameter or
  // a clip that cannot be read.
  static AnimatorController fromJson(const nlohmann::json& doc, const std::string& file,
                                     AnimationLibrary& library);

  const std::string& file() const { return file_; }
  const std::vector<ControllerParameter>& parameters() const { return parameters_; }
  const std::vector<ControllerLayer>& layers() const { return layers_; }
  const std::vector<const AnimationClip*>& clips() const { return clips_; }

 private:
  std::string file_;
  std::vector<ControllerParameter> parameters_;
  std::vector<ControllerLayer> layers_;
  std::vector<const AnimationClip*> clips_;  // each used clip once, in order of first use
};

}  // namespace platform
