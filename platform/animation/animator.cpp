#include "platform/animation/animator.h"

#include <cstdint>

#include "platform/core/describe.h"

namespace platform {

ROOFTOP_DEFINE_COMPONENT(Animator)

void Animator::describe(Describe<Animator>& d) {
  d.field("initialState", &Animator::initialState);
  d.method("rebind", &Animator::rebind);
}

int Animator::stringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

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

Animator::Parameter& Animator::slot(int id) {
  if (Parameter* p = find(id)) return *p;
  parameters_.push_back(Parameter{id, 0, 0, false, {}});
  return parameters_.back();
}

Animator::Parameter& Animator::slot(std::string_view name) {
  Parameter& p = slot(stringToHash(name));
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

void Animator::play(std::string_view state) {
  play(stringToHash(state));
}

void Animator::play(int stateHash) {
  if (stateHash != 0) {
    currentState_ = stateHash;
    stateChosen_ = true;
  }
  ++playCount_;
}

void Animator::rebind() {
  // Slots stay allocated (and keep their names) so the next sets do no heap work.
  for (auto& p : parameters_) {
    p.value = 0;
    p.fired = 0;
    p.pending = false;
  }
  stateChosen_ = false;
  currentState_ = 0;
  ++rebindCount_;
}

nlohmann::json Animator::describeState() const {
  nlohmann::json params = nlohmann::json::array();
  for (const auto& p : parameters_) {
    nlohmann::json e = {{"id", p.id}, {"value", p.value}, {"fired", p.fired}};
    if (!p.name.empty()) e["name"] = p.name;
    params.push_back(std::move(e));
  }
  return {{"state", currentStateHash()}, {"parameters", std::move(params)}};
}

}  // namespace platform
