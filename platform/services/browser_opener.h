#pragma once
// Opens an address in a new tab of the browser the game runs in: the browser build's opener.
#include <string>

#include "platform/services/system_opener.h"

namespace platform {

class Log;

class BrowserOpener : public SystemOpener {
 public:
  explicit BrowserOpener(Log* log = nullptr) : log_(log) {}
  void setLog(Log* log) { log_ = log; }

  // Opens only http://, https:// and market:// (the phone's store) addresses: anything else, a
  // script address among them, is refused with a log line. False too, logged, where there is no
  // browser window (under node).
  bool openUrl(const std::string& address) override;

 private:
  Log* log_;
};

}  // namespace platform
