#pragma once
// Handles to scene objects and components that can be tested for liveness.
#include <cassert>
#include <memory>
#include <type_traits>

namespace platform {

// Shared between an object and every handle to it; cleared when the object's removal takes
// effect at the end of a frame.
struct Liveness {
  bool alive = true;
};

// A handle that tests as not live once its target is gone; never a dangling pointer.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target), life_(target ? target->liveness() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  bool live() const { return target_ && life_->alive; }
  explicit operator bool() const { return live(); }
  T* get() const { return live() ? target_ : nullptr; }
  T* operator->() const {
    assert(live());
    return target_;
  }
  T& operator*() const {
    assert(live());
    return *target_;
  }
  void reset() {
    target_ = nullptr;
    life_.reset();
  }
  // Identity of the target, live or not.
  bool refersTo(const T* other) const { return target_ == other && target_; }
  bool operator==(const Ref& o) const { return target_ == o.target_; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<const Liveness> life_;
};

}  // namespace platform
