/*
 * Passes a component's calls on, through its object, to the engine and to the scheduler, which
 * files timers and sequences under the component itself. These calls go through object_, so the
 * component must hang on an object before they are made.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/type_info.h"

namespace platform {

Component::~Component() {
  // Copies handed out by liveness() outlive the component and read false from here on.
  liveness_->alive = false;
}

Engine& Component::engine() const {
  return object_->engine();
}

void Component::setEnabled(bool enabled) {
  // An unchanged value stops here, so the engine is told of real switches only.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  engine().componentStateChanged(*this);
}

void Component::hearObjectChanges(bool hear) {
  object_->setWatcher(*this, hear);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_->activeInHierarchy();
}

void Component::invoke(std::string_view method, float delay) {
  if (!engine().scheduler().invoke(*this, method, engine().time().time(), delay, -1.0f))
    engine().log().write("No method " + std::string(method) + " on " + typeInfo().kind + " of " +
                         object_->path());
}

void Component::invokeRepeating(std::string_view method, float delay, float rate) {
  // A rate of zero or below goes on as 0: a rate of -2 must not arrive as a negative number, which
  // is what invoke() passes for a single call.
  if (!engine().scheduler().invoke(*this, method, engine().time().time(), delay,
                                   rate > 0 ? rate : 0.0f))
    engine().log().write("No method " + std::string(method) + " on " + typeInfo().kind + " of " +
                         object_->path());
}

std::string_view Component::registeredName(void (Component::*member)()) const {
  for (const MethodInfo& m : typeInfo().methods)
    if (m.member == member) return m.name;
  return {};
}

void Component::cancelInvoke(std::string_view method) {
  engine().scheduler().cancel(*this, method);
}

void Component::cancelInvoke() {
  engine().scheduler().cancelAll(*this);
}

bool Component::isInvoking(std::string_view method) const {
  return engine().scheduler().isInvoking(*this, method);
}

void Component::startSequence(Task task) {
  engine().scheduler().startSequence(*this, std::move(task), engine().clockForSequences());
}

}  // namespace platform
