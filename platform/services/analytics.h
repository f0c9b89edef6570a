#pragma once
// Analytics: user properties. The local sink appends one JSON line per call to a file.
#include <string>
#include <string_view>

namespace platform {

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void setUserProperty(std::string_view name, std::string_view value) = 0;
};

}  // namespace platform
