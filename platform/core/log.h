#pragma once
// The diagnostic log: plain lines, kept for the console and echoed to an optional sink.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Log {
 public:
  void write(std::string line);
  const std::vector<std::string>& lines() const { return lines_; }
  // Lines written since the previous call.
  std::vector<std::string> takeNew();
  void setSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

 private:
  std::vector<std::string> lines_;
  size_t taken_ = 0;
  std::function<void(const std::string&)> sink_;
};

}  // namespace platform
