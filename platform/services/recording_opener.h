#pragma once
// An opener for tests and headless runs: records the addresses, starts nothing.
#include <string>
#include <vector>

#include "platform/services/system_opener.h"

namespace platform {

class RecordingOpener : public SystemOpener {
 public:
  bool openUrl(const std::string& address) override {
    opened_.push_back(address);
    return result_;
  }
  const std::vector<std::string>& opened() const { return opened_; }
  void setResult(bool result) { result_ = result; }  // what openUrl answers (default true)

 private:
  std::vector<std::string> opened_;
  bool result_ = true;
};

}  // namespace platform
