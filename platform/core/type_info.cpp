#include "platform/core/type_info.h"

#include <algorithm>

namespace platform {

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
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace platform
