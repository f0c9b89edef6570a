/*
 * Draws the chart by running a Python script as a child process and answers an empty string on
 * success or a one-line reason on failure. The child's error output comes back through a pipe,
 * which is read to its end before the child is waited for, so a long complaint cannot fill the
 * pipe and block both.
 */
#include "apps/stage_chart.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

extern char** environ;

namespace app {

#ifndef __EMSCRIPTEN__
namespace {

// The system's Python, where the install script puts matplotlib; else whatever is on PATH.
std::string python() {
  return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

std::string chartScript() {
  return (std::filesystem::path(ROOFTOP_SOURCE_ASSETS).parent_path() / "content" / "tools" /
          "stage_chart.py")
      .string();
}

}  // namespace
#endif

std::string drawStageChart(const std::string& recordsFile, const std::string& chartFile) {
#ifdef __EMSCRIPTEN__
  (void)recordsFile;
  (void)chartFile;
  return "the browser build starts no programs (the chart is drawn by Python)";
#else
  const std::string interpreter = python(), script = chartScript();
  // Arguments go to the script as they are, never through a shell.
  std::vector<std::string> args = {interpreter, script, recordsFile, chartFile};
  std::vector<char*> argv;
  // These pointers reach into the strings of args, so args must stay unchanged until the spawn;
  // the list ends with a null pointer.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The script's own complaint becomes the reason.
  int ends[2];
  if (::pipe(ends) != 0) return std::string("cannot make a pipe: ") + std::strerror(errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  pid_t pid = -1;
  // posix_spawnp returns the error number itself, so the message below is made from this value and
  // not from errno.
  const int failed =
      ::posix_spawnp(&pid, interpreter.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  std::string said;
  char buffer[4096];
  // The read gives 0 only when no write end is open any more, hence the close of this process's
  // own end just before.
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    said.append(buffer, static_cast<size_t>(n));
  }
  ::close(ends[0]);
  if (failed) return "cannot run " + interpreter + ": " + std::strerror(failed);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  // A Python traceback ends with the error itself, so only the last line is kept as the reason.
  const size_t lastLine = said.rfind('\n');
  if (lastLine != std::string::npos) said.erase(0, lastLine + 1);
  if (said.find("No module named 'matplotlib'") != std::string::npos)
    said += " (scripts/install-deps.sh installs python3-matplotlib)";
  return said.empty() ? script + " failed" : said;
#endif
}

}  // namespace app
