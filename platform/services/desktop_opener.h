#pragma once
// Opens an address with the desktop's opener program (xdg-open): the address is its one
// argument, started with posix_spawnp, never through a shell.
#include <sys/types.h>
#include <string>
#include <vector>

#include "platform/services/system_opener.h"

namespace platform {

class Log;

class DesktopOpener : public SystemOpener {
 public:
  explicit DesktopOpener(Log* log = nullptr, std::string program = "xdg-open")
      : log_(log), program_(std::move(program)) {}
  ~DesktopOpener() override;  // reaps openers that have finished; does not wait for others
  DesktopOpener(const DesktopOpener&) = delete;
  DesktopOpener& operator=(const DesktopOpener&) = delete;
  void setLog(Log* log) { log_ = log; }

  // False, with a log line, when the address is empty or starts with '-' (it would read as an
  // option) or the program cannot be started. The opener's own exit status is known only
  // later: a nonzero one is logged by poll(). The opener reads nothing from our standard
  // input and writes nothing to our standard output (the console's answers go there).
  bool openUrl(const std::string& address) override;

  // Reaps openers that have finished, logging each nonzero exit; never blocks.
  void poll();
  // Waits for every opener started (tests, shutdown).
  void waitAll();
  size_t running() const { return children_.size(); }

 private:
  struct Child {
    pid_t pid;
    std::string address;
  };
  void reaped(const Child& child, int status);
  Log* log_;
  std::string program_;
  std::vector<Child> children_;
};

}  // namespace platform
