/*
 * Starts the opener program as a child process for each accepted address and remembers its pid
 * until it is waited for. openUrl() returns as soon as the child has started, so how it ended is
 * learned later, in poll() or waitAll(), and reaped() logs the failures. openUrl() and the
 * destructor also poll, so finished children are collected even if nobody calls poll().
 */
#include "platform/services/desktop_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "platform/services/service_log.h"

extern char** environ;

namespace platform {

DesktopOpener::~DesktopOpener() {
  poll();
}

bool DesktopOpener::openUrl(const std::string& address) {
  poll();
  if (address.empty() || address.front() == '-') {
    writeServiceLine(log_,
                     "Opener: refused to open \"" + address + "\" (empty or starts with '-')");
    return false;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);

  // posix_spawnp takes argv as pointers to non-const characters, hence the writable copies, which
  // must outlive the call.
  std::string program = program_;
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
#ifdef __EMSCRIPTEN__
  const int rc = ENOSYS;  // the browser build starts no programs (its opener is the browser's)
  (void)argv;
#else
  const int rc = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv, environ);
#endif
  posix_spawn_file_actions_destroy(&actions);

  // posix_spawnp returns the error number itself rather than promising to set errno, so strerror
  // is given rc.
  if (rc != 0) {
    writeServiceLine(
        log_, "Opener: cannot start " + program_ + " for " + address + ": " + std::strerror(rc));
    return false;
  }
  children_.push_back(Child{pid, address});
  return true;
}

void DesktopOpener::reaped(const Child& child, int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  std::string how = WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                    : WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                          : "ended abnormally";
  writeServiceLine(log_, "Opener: " + program_ + " " + how + " for " + child.address);
}

void DesktopOpener::poll() {
  size_t kept = 0;
  for (size_t i = 0; i < children_.size(); ++i) {
    int status = 0;
    pid_t r = waitpid(children_[i].pid, &status, WNOHANG);
    if (r == children_[i].pid)
      reaped(children_[i], status);
    else if (r == 0 || (r < 0 && errno == EINTR))
      children_[kept++] = std::move(children_[i]);
    // r < 0 otherwise: someone else reaped it; nothing more to learn.
  }
  children_.resize(kept);
}

void DesktopOpener::waitAll() {
  for (const Child& c : children_) {
    int status = 0;
    pid_t r;
    // A signal can interrupt the blocking wait with EINTR. Without the retry, the clear() below
    // would forget a child that was not yet reaped.
    do r = waitpid(c.pid, &status, 0);
    while (r < 0 && errno == EINTR);
    if (r == c.pid) reaped(c, status);
  }
  children_.clear();
}

}  // namespace platform
