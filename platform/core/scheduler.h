#pragma once
// Delayed and repeating calls of registered methods by name, and timed sequences, all in game
// time. Runs in the timer phase of the frame; at time scale 0 nothing becomes due.
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/task.h"

namespace platform {

class Component;
struct MethodInfo;

class Scheduler {
 public:
  // False when the component's class registers no method of that name.
  bool invoke(Component& c, std::string_view method, double now, float delay, float rate);
  void cancel(const Component& c, std::string_view method);
  void cancelAll(const Component& c);
  bool isInvoking(const Component& c, std::string_view method) const;
  void startSequence(Component& c, Task task, double* clock);
  // Runs every call and sequence due at `now`, in the order they fell due; calls of components
  // that are gone are dropped.
  void runDue(double now);
  void clear();
  size_t pendingCalls() const { return calls_.size(); }

  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

 private:
  struct Call {
    Ref<Component> owner;
    const MethodInfo* method;
    double due;
    float rate;  // < 0: once
    unsigned long order;
    bool cancelled;
  };
  struct Sequence {
    Ref<Component> owner;
    Task::Handle handle;
  };
  std::vector<Call> calls_;
  std::vector<Sequence> sequences_;
  std::vector<size_t> dueScratch_;
  unsigned long nextOrder_ = 0;
};

}  // namespace platform
