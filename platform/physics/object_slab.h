#pragma once
// Objects of one type kept side by side in blocks, in the order they are made: the bodies,
// shapes and bookkeeping the physics world goes over every step then lie one after another in
// memory rather than wherever the heap had room, and a pass over them reads far fewer cache
// lines. A freed place is taken again by the next object made (the latest freed first); blocks
// are only given back with the slab.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform {

template <class T>
class ObjectSlab {
 public:
  // Hands an object back to its slab.
  struct Return {
    ObjectSlab* slab = nullptr;
    void operator()(T* object) const { slab->destroy(object); }
  };
  using Ptr = std::unique_ptr<T, Return>;

  explicit ObjectSlab(size_t perBlock) : perBlock_(perBlock) {}
  ObjectSlab(const ObjectSlab&) = delete;
  ObjectSlab& operator=(const ObjectSlab&) = delete;
  // Every object made must be gone by now.
  ~ObjectSlab() {
    for (void* block : blocks_) ::operator delete (block, std::align_val_t{alignof(Place)});
  }

  template <class... Args>
  Ptr make(Args&&... args) {
    void* place = takePlace();
    try {
      return Ptr(::new (place) T(std::forward<Args>(args)...), Return{this});
    } catch (...) {
      givePlace(place);
      throw;
    }
  }

 private:
  // Room for one object; a free one holds the next free place.
  union Place {
    Place() {}
    ~Place() {}
    alignas(T) std::byte object[sizeof(T)];
    Place* nextFree;
  };

  void destroy(T* object) {
    object->~T();
    givePlace(object);
  }

  void* takePlace() {
    if (free_) {
      Place* p = free_;
      free_ = p->nextFree;
      return p->object;
    }
    if (blocks_.empty() || used_ == perBlock_) {
      blocks_.reserve(blocks_.size() + 1);
      blocks_.push_back(
          ::operator new (sizeof(Place) * perBlock_, std::align_val_t{alignof(Place)}));
      used_ = 0;
    }
    return static_cast<Place*>(blocks_.back()) + used_++;
  }

  void givePlace(void* object) {
    auto* p = ::new (object) Place;
    p->nextFree = free_;
    free_ = p;
  }

  size_t perBlock_;
  size_t used_ = 0;  // places of the last block handed out so far
  std::vector<void*> blocks_;
  Place* free_ = nullptr;
};

}  // namespace platform
