#pragma once
// Analytics for tests: records every call in order.
#include <string>
#include <utility>
#include <vector>

#include "platform/services/analytics.h"

namespace platform {

class MemoryAnalytics : public Analytics {
 public:
  struct Call {
    std::string name;
    std::string value;
    bool operator==(const Call&) const = default;
  };
  void setUserProperty(std::string_view name, std::string_view value) override {
    calls_.push_back({std::string(name), std::string(value)});
  }
  const std::vector<Call>& calls() const { return calls_; }
  // The last value set for that property; nullptr when never set.
  const std::string* last(std::string_view name) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
      if (it->name == name) return &it->value;
    return nullptr;
  }

 private:
  std::vector<Call> calls_;
};

}  // namespace platform
