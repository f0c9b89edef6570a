#pragma once
// The kill drill for tests: the store's fault hook, with its file layer under SQLite, stops a
// child process dead at the n-th change to the disk.
//
// Header-only: included by one test file of each test program that uses it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/prefs/disk_calls.h"

namespace faulty_disk {

// Puts the store's fault layer under every SQLite connection opened from now on.
inline void install() {
  platform::disk::putFaultLayerUnderSqlite();
}

// How a run of the kill drill ended.
enum class Ended { Killed, Finished, Failed };

// Runs `action` in a child process that is killed (SIGKILL) just before its `point`-th change to
// the disk (1 for the first), counting the store's own calls and SQLite's alike. `report` may
// write to the given file descriptor, which the parent reads back into `reported`.
inline Ended runKilledAt(int point, const std::function<void(int reportFd)>& action,
                         std::string* reported = nullptr) {
  install();
  int fds[2];
  if (::pipe(fds) != 0) return Ended::Failed;
  pid_t child = ::fork();
  if (child < 0) return Ended::Failed;
  if (child == 0) {
    ::close(fds[0]);
    int count = 0;
    platform::disk::setFaultHook([&](const char*, const std::string&) {
      if (++count == point) ::raise(SIGKILL);
      return 0;
    });
    try {
      action(fds[1]);
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[512];
  ssize_t got;
  while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<size_t>(got));
  ::close(fds[0]);
  if (reported) *reported = text;
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return Ended::Failed;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return Ended::Killed;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return Ended::Finished;
  return Ended::Failed;
}

}  // namespace faulty_disk
