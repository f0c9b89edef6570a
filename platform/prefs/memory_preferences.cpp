// The in-memory store: the file store's behaviour without a file.
#include <functional>
#include <map>

#include "platform/prefs/preferences.h"

namespace platform {
namespace {

class MemoryPreferences final : public Preferences {
 public:
  std::optional<Value> get(std::string_view key) const override {
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }

  void set(std::string_view key, Value value) override {
    checkStorable(key, value);
    values_.insert_or_assign(std::string(key), value);
  }

  void clear() override { values_.clear(); }

  std::vector<std::string> keys() const override {
    std::vector<std::string> result;
    result.reserve(values_.size());
    for (const auto& [key, value] : values_) result.push_back(key);
    return result;
  }

 private:
  // std::string compares bytes as unsigned chars, the same order as the file store's keys.
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace

std::unique_ptr<Preferences> makeMemoryPreferences() {
  return std::make_unique<MemoryPreferences>();
}

}  // namespace platform
