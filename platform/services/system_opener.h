#pragma once
// Opens an address with the desktop's opener, the address as one argument, never a shell.
#include <string>

namespace platform {

class SystemOpener {
 public:
  virtual ~SystemOpener() = default;
  // False when the opener could not be started; the failure is logged by the implementation.
  virtual bool openUrl(const std::string& address) = 0;
};

}  // namespace platform
