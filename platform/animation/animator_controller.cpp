/*
 * Builds an `AnimatorController` from a parsed JSON document, checking each value as it reads.
 * Parameters come first, because states and conditions refer to them by index; within a layer,
 * states come before the initial state and the transitions, which look them up. Names are turned
 * into hashes and then into positions in the finished lists, so those lists must not be reordered
 * afterwards. The first problem throws through `fail` with the file and a path such as
 * "layers[0].states[2].clip", and the partly built controller is dropped.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_library.h"
#include "platform/animation/animator.h"
#include "platform/core/field_codec.h"

namespace platform {

namespace {

// Does not return, so callers go on without an else branch, and `parameterType` may end in a call
// to it instead of a return.
[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& what) {
  throw ContentError(file + ": " + where + ": " + what);
}

// For required keys: a missing key and a value of another kind give the same error. An empty text
// passes.
std::string text(const nlohmann::json& j, const char* key, const std::string& file,
                 const std::string& where) {
  if (!j.contains(key) || !j[key].is_string()) fail(file, where + "." + key, "expected a text");
  return j[key].get<std::string>();
}

// A missing key gives `fallback`, but a present one of the wrong kind is an error. The finite
// check is made on the float: 1e39 fits a double but not a float, and is refused.
float number(const nlohmann::json& j, const char* key, float fallback, const std::string& file,
             const std::string& where) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number() || !std::isfinite(j[key].get<float>()))
    fail(file, where + "." + key, "expected a number");
  return j[key].get<float>();
}

bool flag(const nlohmann::json& j, const char* key, bool fallback, const std::string& file,
          const std::string& where) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_boolean()) fail(file, where + "." + key, "expected true or false");
  return j[key].get<bool>();
}

// Returns a reference into `j`, which must outlive its use; the static empty array gives a missing
// key something lasting to refer to. Callers can't tell a missing list from an empty one, so those
// that need entries test `empty()`.
const nlohmann::json& list(const nlohmann::json& j, const char* key, const std::string& file,
                           const std::string& where) {
  static const nlohmann::json empty = nlohmann::json::array();
  if (!j.contains(key)) return empty;
  if (!j[key].is_array()) fail(file, where + "." + key, "expected a list");
  return j[key];
}

ParameterType parameterType(const std::string& t, const std::string& file,
                            const std::string& where) {
  if (t == "bool") return ParameterType::Bool;
  if (t == "float") return ParameterType::Float;
  if (t == "int") return ParameterType::Int;
  if (t == "trigger") return ParameterType::Trigger;
  fail(file, where, "type \"" + t + "\" is none of bool, float, int, trigger");
}

// Finds the parameter by hash and returns its position in `params`. The error text knows two
// kinds: `type` is Float for a speed parameter and Trigger for absorbed ones, and another type
// would need its own wording.
int parameterIndex(const std::string& name, const std::vector<ControllerParameter>& params,
                   const std::string& file, const std::string& where, ParameterType type) {
  const int id = Animator::stringToHash(name);
  auto found = std::find_if(params.begin(), params.end(),
                            [id](const ControllerParameter& p) { return p.id == id; });
  if (found == params.end()) fail(file, where, "unknown parameter \"" + name + "\"");
  if (found->type != type)
    fail(file, where,
         "\"" + name + "\" is not a " + (type == ParameterType::Float ? "float" : "trigger"));
  return static_cast<int>(found - params.begin());
}

// The parameter's declared type decides which keys are read, so the parameter has to be found
// before the test.
TransitionCondition readCondition(const nlohmann::json& j,
                                  const std::vector<ControllerParameter>& params,
                                  const std::string& file, const std::string& where) {
  if (!j.is_object()) fail(file, where, "a condition is a JSON object");
  const std::string name = text(j, "parameter", file, where);
  const int id = Animator::stringToHash(name);
  auto found = std::find_if(params.begin(), params.end(),
                            [id](const ControllerParameter& p) { return p.id == id; });
  if (found == params.end()) fail(file, where + ".parameter", "unknown parameter \"" + name + "\"");
  TransitionCondition c;
  c.parameter = static_cast<int>(found - params.begin());
  // Returns whether `key` is present and, if so, stores its test and value, so calls can be
  // chained with && and || until one matches.
  auto test = [&](const char* key, TransitionCondition::Test t) {
    if (!j.contains(key)) return false;
    c.test = t;
    c.value = number(j, key, 0, file, where);
    return true;
  };
  switch (found->type) {
    case ParameterType::Trigger:
      // "parameter" has been read by now, so a size of 1 means there is no other key.
      if (j.size() != 1) fail(file, where, "a trigger condition names only the parameter");
      c.test = TransitionCondition::Test::Set;
      break;
    case ParameterType::Bool:
      // Without "is" the condition asks for true.
      c.test = flag(j, "is", true, file, where) ? TransitionCondition::Test::IsTrue
                                                : TransitionCondition::Test::IsFalse;
      break;
    case ParameterType::Float:
    case ParameterType::Int:
      // The first key present wins, in the order greater, less, equals, notEqual. {"parameter":
      // "speed", "greater": 0.5} gives Greater with 0.5. The last two are tried for an int only,
      // so a float with just "equals" ends in the error.
      if (!test("greater", TransitionCondition::Test::Greater) &&
          !test("less", TransitionCondition::Test::Less) &&
          !(found->type == ParameterType::Int &&
            (test("equals", TransitionCondition::Test::Equals) ||
             test("notEqual", TransitionCondition::Test::NotEqual))))
        fail(file, where,
             found->type == ParameterType::Int
                 ? "an int condition needs \"greater\", \"less\", \"equals\" or \"notEqual\""
                 : "a float condition needs \"greater\" or \"less\"");
      break;
  }
  return c;
}

}  // namespace

// Also used while a layer is still being read, when it finds only the states added so far; the
// check for duplicates relies on that.
int ControllerLayer::findState(int hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].hash == hash) return static_cast<int>(i);
  return -1;
}

// Clips are kept as plain pointers to what `library` returns, so those clips must stay in place
// for as long as the controller is used.
AnimatorController AnimatorController::fromJson(const nlohmann::json& doc, const std::string& file,
                                                AnimationLibrary& library) {
  AnimatorController out;
  out.file_ = file;
  if (!doc.is_object()) fail(file, "(file)", "a controller is a JSON object");

  const nlohmann::json& params = list(doc, "parameters", file, "");
  for (size_t i = 0; i < params.size(); ++i) {
    const std::string where = "parameters[" + std::to_string(i) + "]";
    const nlohmann::json& j = params[i];
    if (!j.is_object()) fail(file, where, "a parameter is a JSON object");
    ControllerParameter p;
    p.name = text(j, "name", file, where);
    p.id = Animator::stringToHash(p.name);
    p.type = parameterType(text(j, "type", file, where), file, where + ".type");
    // Compares identifiers, not texts: later lookups go by identifier alone, so two names with the
    // same hash could not be told apart either.
    for (const auto& other : out.parameters_)
      if (other.id == p.id) fail(file, where, "parameter \"" + p.name + "\" is listed twice");
    // Bool defaults are stored as 1 or 0, because one double holds the value of every type.
    if (j.contains("default")) {
      const nlohmann::json& d = j["default"];
      if (p.type == ParameterType::Trigger) fail(file, where + ".default", "a trigger has none");
      if (p.type == ParameterType::Bool) {
        if (!d.is_boolean()) fail(file, where + ".default", "expected true or false");
        p.defaultValue = d.get<bool>() ? 1 : 0;
      } else if (p.type == ParameterType::Int) {
        // A whole number written as 2.0 is refused too, since JSON parsing makes it a
        // floating-point value.
        if (!d.is_number_integer()) fail(file, where + ".default", "expected a whole number");
        p.defaultValue = d.get<int>();
      } else {
        p.defaultValue = number(j, "default", 0, file, where);
      }
    }
    out.parameters_.push_back(std::move(p));
  }

  const nlohmann::json& layers = list(doc, "layers", file, "");
  if (layers.empty()) fail(file, "layers", "a controller needs at least one layer");
  for (size_t li = 0; li < layers.size(); ++li) {
    const std::string lw = "layers[" + std::to_string(li) + "]";
    const nlohmann::json& lj = layers[li];
    if (!lj.is_object()) fail(file, lw, "a layer is a JSON object");
    ControllerLayer layer;
    layer.name = lj.contains("name") ? text(lj, "name", file, lw) : "Layer " + std::to_string(li);
    // Out-of-range weights are pulled in rather than refused: 1.5 becomes 1 and -0.2 becomes 0.
    layer.weight = std::clamp(number(lj, "weight", 1, file, lw), 0.0f, 1.0f);
    const nlohmann::json& states = list(lj, "states", file, lw);
    if (states.empty()) fail(file, lw + ".states", "a layer needs at least one state");
    for (size_t si = 0; si < states.size(); ++si) {
      const std::string sw = lw + ".states[" + std::to_string(si) + "]";
      const nlohmann::json& sj = states[si];
      if (!sj.is_object()) fail(file, sw, "a state is a JSON object");
      ControllerState s;
      s.name = text(sj, "name", file, sw);
      s.hash = Animator::stringToHash(s.name);
      // Runs before the state is added, or it would find itself.
      if (layer.findState(s.hash) >= 0) fail(file, sw, "state \"" + s.name + "\" is listed twice");
      s.speed = number(sj, "speed", 1, file, sw);
      if (sj.contains("clip")) {
        const std::string clipFile = text(sj, "clip", file, sw);
        // The library's error is thrown again with the controller file and the state's place in
        // front, so the message shows who asked for the clip.
        try {
          s.clip = &library.clip(clipFile);
        } catch (const ContentError& e) {
          fail(file, sw + ".clip", e.what());
        }
        // States that get the same clip object share one index. With clips {a, b}, a third clip c
        // is not found, so `at` is the end and the index is 2, just where push_back then puts it;
        // a later state using a gets 0. The index is taken first because push_back may invalidate
        // `at`.
        auto at = std::find(out.clips_.begin(), out.clips_.end(), s.clip);
        s.clipIndex = static_cast<int>(at - out.clips_.begin());
        if (at == out.clips_.end()) out.clips_.push_back(s.clip);
      }
      // The state's own "loop" overrides the clip's; a state without a clip defaults to false.
      s.loop = flag(sj, "loop", s.clip && s.clip->loop(), file, sw);
      if (sj.contains("speedParameter")) {
        s.speedParameter = parameterIndex(text(sj, "speedParameter", file, sw), out.parameters_,
                                          file, sw + ".speedParameter", ParameterType::Float);
      }
      const nlohmann::json& absorbs = list(sj, "absorbs", file, sw);
      for (size_t ai = 0; ai < absorbs.size(); ++ai) {
        const std::string aw = sw + ".absorbs[" + std::to_string(ai) + "]";
        if (!absorbs[ai].is_string()) fail(file, aw, "expected the name of a trigger");
        s.absorbs.push_back(parameterIndex(absorbs[ai].get<std::string>(), out.parameters_, file,
                                           aw, ParameterType::Trigger));
      }
      layer.states.push_back(std::move(s));
    }
    // Without "initialState" the first state in the file is used, which is why an empty list was
    // refused above.
    const std::string initial =
        lj.contains("initialState") ? text(lj, "initialState", file, lw) : layer.states[0].name;
    layer.initialState = layer.findState(Animator::stringToHash(initial));
    if (layer.initialState < 0)
      fail(file, lw + ".initialState", "no state \"" + initial + "\" in this layer");

    const nlohmann::json& transitions = list(lj, "transitions", file, lw);
    std::vector<ControllerTransition> anyState, fromState;
    for (size_t ti = 0; ti < transitions.size(); ++ti) {
      const std::string tw = lw + ".transitions[" + std::to_string(ti) + "]";
      const nlohmann::json& tj = transitions[ti];
      if (!tj.is_object()) fail(file, tw, "a transition is a JSON object");
      ControllerTransition t;
      const bool any = flag(tj, "anyState", false, file, tw);
      // Equal values are the two wrong cases: neither given (false, false) or both given (true,
      // true).
      if (any == tj.contains("from"))
        fail(file, tw, "a transition has either \"from\" or \"anyState\": true");
      if (!any) {
        const std::string from = text(tj, "from", file, tw);
        t.from = layer.findState(Animator::stringToHash(from));
        if (t.from < 0) fail(file, tw + ".from", "no state \"" + from + "\" in this layer");
      }
      const std::string to = text(tj, "to", file, tw);
      t.to = layer.findState(Animator::stringToHash(to));
      if (t.to < 0) fail(file, tw + ".to", "no state \"" + to + "\" in this layer");
      const nlohmann::json& conditions = list(tj, "conditions", file, tw);
      for (size_t ci = 0; ci < conditions.size(); ++ci)
        t.conditions.push_back(readCondition(conditions[ci], out.parameters_, file,
                                             tw + ".conditions[" + std::to_string(ci) + "]"));
      // Presence is kept apart from the value, so an exit time of 0 differs from none.
      t.hasExitTime = tj.contains("exitTime");
      t.exitTime = number(tj, "exitTime", 0, file, tw);
      // A negative duration counts as 0.
      t.duration = std::max(0.0f, number(tj, "duration", 0, file, tw));
      t.toSelf = flag(tj, "toSelf", false, file, tw);
      // Such a transition would have nothing to wait for.
      if (t.conditions.empty() && !t.hasExitTime)
        fail(file, tw, "a transition needs conditions, an exit time or both");
      (any ? anyState : fromState).push_back(std::move(t));
    }
    // Any-state transitions go ahead of the others even when written later, and each group keeps
    // its file order. A→B, any→C, B→A becomes any→C, A→B, B→A.
    layer.transitions = std::move(anyState);
    layer.transitions.insert(layer.transitions.end(), fromState.begin(), fromState.end());
    // Holds indices into the merged list, so it must be built after the merge. In that example,
    // with states A, B, C, the entries are {0, 1}, {0, 2} and {0}: the any-state transition is in
    // all three.
    layer.leaving.assign(layer.states.size(), {});
    for (size_t s = 0; s < layer.states.size(); ++s)
      for (size_t t = 0; t < layer.transitions.size(); ++t) {
        const ControllerTransition& tr = layer.transitions[t];
        const int state = static_cast<int>(s);
        if (tr.from < 0 || tr.from == state) layer.leaving[s].push_back(static_cast<int>(t));
      }
    out.layers_.push_back(std::move(layer));
  }
  return out;
}

}  // namespace platform
