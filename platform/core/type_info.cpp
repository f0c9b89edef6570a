/*
 * Supports lookups on component type descriptions: methods and fields by name, kinds by name, and
 * remembered answers to kind checks. Kinds receive small numbers as they are built, and a pair of
 * these numbers indexes the answer table, so the actual test is normally needed only the first
 * time a pair is met.
 */
#include "platform/core/type_info.h"

#include <algorithm>
#include <atomic>

#include "platform/core/component.h"

namespace platform {

namespace {
// Answers of kind checks between numbered kinds: 0 not known yet, 1 no, 2 yes. Every engine of
// the program (and every thread) may fill them in; an answer never changes once known.
constexpr int kNumberedKinds = 256;
std::atomic<int> kindsNumbered{0};
std::atomic<unsigned char> kindAnswers[kNumberedKinds][kNumberedKinds];
}  // namespace

// Numbers run from 0 to 255; the 257th kind and later ones get -1, which keeps them out of the
// table.
int TypeInfo::nextId() {
  const int id = kindsNumbered.fetch_add(1, std::memory_order_relaxed);
  return id < kNumberedKinds ? id : -1;
}

bool isKindSlow(const Component& c, const TypeInfo& kind, bool (*test)(const Component&)) {
  const int have = c.typeInfo().id;
  // A negative number would index outside the table, so such kinds run the test each time.
  if (have < 0 || kind.id < 0) return test(c);
  std::atomic<unsigned char>& answer = kindAnswers[have][kind.id];
  const unsigned char known = answer.load(std::memory_order_relaxed);
  if (known != 0) return known == 2;
  const bool is = test(c);
  // Relaxed order is enough: threads that race here store the same answer, and no other data
  // depends on it.
  answer.store(is ? 2 : 1, std::memory_order_relaxed);
  return is;
}

const MethodInfo* TypeInfo::method(std::string_view name) const {
  for (const auto& m : methods)
    if (m.name == name) return &m;
  return nullptr;
}

const FieldInfo* TypeInfo::field(std::string_view name) const {
  for (const auto& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

// The first description of a kind name stays. Only its address is kept, so it must outlive the
// registry.
void ComponentRegistry::add(const TypeInfo& info) {
  if (find(info.kind)) return;
  types_.push_back(&info);
}

const TypeInfo* ComponentRegistry::find(std::string_view kind) const {
  for (const TypeInfo* t : types_)
    if (t->kind == kind) return t;
  return nullptr;
}

std::vector<std::string> ComponentRegistry::kinds() const {
  std::vector<std::string> out;
  for (const TypeInfo* t : types_) out.push_back(t->kind);
  // Sorting makes the result independent of registration order.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace platform
