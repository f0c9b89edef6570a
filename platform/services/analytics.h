#pragma once
// Analytics: user properties. The local sink appends one JSON line per call to a file.
#include <string>
#include <string_view>

namespace platform {

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Records `value` for the player's property `name`. Never throws: a sink that cannot write
  // says so in the log and play goes on.
  virtual void setUserProperty(std::string_view name, std::string_view value) = 0;
};

}  // namespace platform
