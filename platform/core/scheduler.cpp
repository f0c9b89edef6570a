/*
 * Holds two lists, named method calls and suspended coroutines, and advances both from runDue()
 * against the game time passed in. Entries refer to their component through a Ref, so one whose
 * owner has gone is dropped instead of run. Cancelling only marks a call; runDue() erases marked
 * calls after its handlers have finished, which keeps its indices valid while handlers schedule or
 * cancel.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/type_info.h"

namespace platform {

Scheduler::~Scheduler() {
  clear();
}

bool Scheduler::invoke(Component& c, std::string_view method, double now, float delay, float rate) {
  const MethodInfo* info = c.typeInfo().method(method);
  if (!info) return false;
  // A negative delay counts as 0. At time 10 a delay of 0.5 falls due at 10.5. The rising order
  // number later settles ties.
  calls_.push_back(
      Call{Ref<Component>(&c), info, now + (delay > 0 ? delay : 0.0f), rate, nextOrder_++, false});
  return true;
}

void Scheduler::cancel(const Component& c, std::string_view method) {
  for (auto& call : calls_)
    if (call.owner.refersTo(&c) && call.method->name == method) call.cancelled = true;
}

void Scheduler::cancelAll(const Component& c) {
  for (auto& call : calls_)
    if (call.owner.refersTo(&c)) call.cancelled = true;
}

bool Scheduler::isInvoking(const Component& c, std::string_view method) const {
  for (const auto& call : calls_)
    if (!call.cancelled && call.owner.refersTo(&c) && call.method->name == method &&
        call.owner.live())
      return true;
  return false;
}

// Takes the coroutine over from the task and runs its first stretch immediately, inside the
// caller. Only one that is still waiting afterwards is stored; one that finishes without a wait is
// destroyed here.
void Scheduler::startSequence(Component& c, Task task, double* clock) {
  Task::Handle h = task.release();
  if (!h) return;
  h.promise().clock = clock;
  // Set before the first resume, so a sequence that suspends without setting a wait is due at the
  // next run.
  h.promise().resumeAt = clock ? *clock : 0;
  h.resume();  // runs up to its first wait
  if (h.done()) {
    h.destroy();
    return;
  }
  sequences_.push_back(Sequence{Ref<Component>(&c), h});
}

void Scheduler::runDue(double now) {
  // Calls due now, in the order they fell due (ties: the order they were scheduled). Calls
  // scheduled while these run wait for the next frame.
  dueScratch_.clear();
  for (size_t i = 0; i < calls_.size(); ++i)
    if (!calls_[i].cancelled && calls_[i].due <= now) dueScratch_.push_back(i);
  std::sort(dueScratch_.begin(), dueScratch_.end(), [this](size_t a, size_t b) {
    if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
    return calls_[a].order < calls_[b].order;
  });
  for (size_t index : dueScratch_) {
    // calls_ may grow while handlers run; indices stay valid, references do not.
    if (calls_[index].cancelled) continue;
    Component* owner = calls_[index].owner.get();
    if (!owner) {
      calls_[index].cancelled = true;
      continue;
    }
    // The call is settled before its method runs, so a one-off no longer counts as pending inside
    // its own handler. A repeat advances from its due time, not from now: due 10.2 at rate 0.5
    // becomes 10.7 even if the frame came at 10.3. Rate 0 moves it to now, which makes it run once
    // in each later pass.
    if (calls_[index].rate < 0)
      calls_[index].cancelled = true;
    else
      calls_[index].due += calls_[index].rate > 0 ? calls_[index].rate : (now - calls_[index].due);
    const MethodInfo* method = calls_[index].method;
    method->call(*owner, MethodArg::none());
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner.live(); });

  // Sequences follow the calls, in the order they were stored. The loop goes by index because a
  // resumed sequence may start another and grow the list; the new one is visited in this same
  // pass.
  for (size_t i = 0; i < sequences_.size(); ++i) {
    Task::Handle h = sequences_[i].handle;
    if (!h) continue;
    if (!sequences_[i].owner.live()) {
      // The frame is destroyed without being resumed, so the rest of the body never runs for a
      // missing owner. The emptied handle marks the entry for the erase below.
      h.destroy();
      sequences_[i].handle = {};
      continue;
    }
    if (h.promise().resumeAt > now) continue;
    h.resume();
    if (h.done()) {
      h.destroy();
      sequences_[i].handle = {};
    }
  }
  std::erase_if(sequences_, [](const Sequence& s) { return !s.handle; });
}

void Scheduler::clear() {
  calls_.clear();
  // Coroutine handles do not free their frames, so each must be destroyed before the list is
  // dropped.
  for (auto& s : sequences_)
    if (s.handle) s.handle.destroy();
  sequences_.clear();
}

}  // namespace platform
