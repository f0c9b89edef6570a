#pragma once
// Animation controller: named parameters (bool, float, int, trigger) and states. Names become
// identifiers once (`Animator::stringToHash`), so per-step use costs no string work.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"

namespace platform {

class Animator : public Component {
  ROOFTOP_COMPONENT(Animator)
 public:
  std::string initialState = "Idle";  // the state after creation and after rebind()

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
  // Fired and not yet consumed by a state change (headless: until rebind()).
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

  void play(std::string_view state);
  // Hash 0 restarts the current state from its beginning.
  void play(int stateHash);
  int currentStateHash() const { return stateChosen_ ? currentState_ : stringToHash(initialState); }
  // Times a state was (re)started by play(), for tests; rebind() does not reset it.
  int playCount() const { return playCount_; }
  // Back to the initial state with every parameter cleared.
  void rebind();
  int rebindCount() const { return rebindCount_; }

  // The current state and every parameter set so far, for the console and the inspector:
  // {"state": hash, "parameters": [{"name": ..., "id": ..., "value": ..., "fired": ...}]}.
  nlohmann::json describeState() const;

 private:
  struct Parameter {
    int id;
    double value;  // bool as 0/1; double keeps every int exact
    int fired;
    bool pending;      // a trigger not yet consumed
    std::string name;  // empty when only ever set by identifier
  };
  Parameter* find(int id);
  const Parameter* find(int id) const;
  Parameter& slot(int id);
  Parameter& slot(std::string_view name);
  std::vector<Parameter> parameters_;
  int currentState_ = 0;
  bool stateChosen_ = false;  // false: the initial state
  int playCount_ = 0;
  int rebindCount_ = 0;
};

}  // namespace platform
