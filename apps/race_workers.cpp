#include "apps/race_workers.h"

#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

namespace app {

namespace {

// A worker's report of a race it could not run starts with this, the reason follows.
constexpr char kFailure = '!';

std::string failureText(const RaceTask& task, const std::string& reason) {
  return "stage " + std::to_string(task.stage) + ", race " + std::to_string(task.race + 1) + ": " +
         reason;
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The index of the next task no worker has taken yet, in memory the workers share: each worker
// takes the next task as soon as it is free, so none waits at the end while others still have
// a queue of their own.
using TaskCounter = std::atomic<size_t>;
static_assert(TaskCounter::is_always_lock_free, "the workers share the counter across processes");

class SharedCounter {
 public:
  SharedCounter() {
    void* memory = ::mmap(nullptr, sizeof(TaskCounter), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
      throw WorkerError(std::string("cannot share the task counter with the workers: ") +
                        std::strerror(errno));
    counter_ = new (memory) TaskCounter(0);
  }
  ~SharedCounter() { ::munmap(counter_, sizeof(TaskCounter)); }
  SharedCounter(const SharedCounter&) = delete;
  SharedCounter& operator=(const SharedCounter&) = delete;
  TaskCounter& get() { return *counter_; }

 private:
  TaskCounter* counter_ = nullptr;
};

// The worker's whole life: the next free task, a line each, until none is left, then out without
// running anything of the parent's (no exit handlers, no flushing of the parent's buffers).
[[noreturn]] void workerMain(const std::vector<RaceTask>& tasks, TaskCounter& next,
                             const RaceLine& race, int fd) {
  for (size_t i; (i = next.fetch_add(1)) < tasks.size();) {
    std::string line;
    try {
      line = race(tasks[i]);
    } catch (const std::exception& e) {
      writeAll(fd, kFailure + failureText(tasks[i], e.what()) + "\n");
      ::_exit(1);
    }
    if (!writeAll(fd, line + "\n")) ::_exit(1);
  }
  ::_exit(0);
}

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string pending;  // received, not yet a whole line
};

void stopAll(std::vector<Worker>& workers) {
  for (Worker& w : workers) {
    if (w.fd >= 0) ::close(w.fd);
    w.fd = -1;
    if (w.pid > 0) {
      ::kill(w.pid, SIGTERM);
      ::waitpid(w.pid, nullptr, 0);
      w.pid = -1;
    }
  }
}

}  // namespace

void runRaces(const std::vector<RaceTask>& tasks, int jobs, const RaceLine& race,
              const std::function<void(const std::string& line)>& take) {
  const size_t count = std::min(tasks.size(), static_cast<size_t>(std::max(jobs, 1)));
  if (count <= 1) {
    for (const RaceTask& task : tasks) {
      std::string line;
      try {
        line = race(task);
      } catch (const std::exception& e) {
        throw WorkerError(failureText(task, e.what()));
      }
      take(line);
    }
    return;
  }

  SharedCounter next;
  std::vector<Worker> workers(count);
  for (size_t k = 0; k < count; ++k) {
    int ends[2];
    if (::pipe(ends) != 0) {
      stopAll(workers);
      throw WorkerError(std::string("cannot make a pipe for a worker: ") + std::strerror(errno));
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ends[0]);
      for (size_t j = 0; j < k; ++j) ::close(workers[j].fd);
      workerMain(tasks, next.get(), race, ends[1]);
    }
    ::close(ends[1]);
    if (pid < 0) {
      ::close(ends[0]);
      stopAll(workers);
      throw WorkerError(std::string("cannot start a worker: ") + std::strerror(errno));
    }
    workers[k].pid = pid;
    workers[k].fd = ends[0];
  }

  std::vector<pollfd> polls;
  std::vector<size_t> polled;
  char buffer[1 << 16];
  for (;;) {
    polls.clear();
    polled.clear();
    for (size_t k = 0; k < count; ++k)
      if (workers[k].fd >= 0) {
        polls.push_back(pollfd{workers[k].fd, POLLIN, 0});
        polled.push_back(k);
      }
    if (polls.empty()) break;
    if (::poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      stopAll(workers);
      throw WorkerError(std::string("cannot wait for the workers: ") + std::strerror(errno));
    }
    for (size_t i = 0; i < polls.size(); ++i) {
      if (!polls[i].revents) continue;
      Worker& w = workers[polled[i]];
      const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        w.pending.append(buffer, static_cast<size_t>(n));
        size_t from = 0;
        for (size_t end; (end = w.pending.find('\n', from)) != std::string::npos; from = end + 1) {
          std::string line = w.pending.substr(from, end - from);
          if (!line.empty() && line[0] == kFailure) {
            stopAll(workers);
            throw WorkerError(line.substr(1));
          }
          try {
            take(line);
          } catch (...) {
            stopAll(workers);
            throw;
          }
        }
        w.pending.erase(0, from);
        continue;
      }
      // The worker is done: it must have ended well and said all it had to say.
      ::close(w.fd);
      w.fd = -1;
      int status = 0;
      ::waitpid(w.pid, &status, 0);
      w.pid = -1;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !w.pending.empty()) {
        stopAll(workers);
        throw WorkerError(
            WIFSIGNALED(status)
                ? "a race worker was ended by signal " + std::to_string(WTERMSIG(status))
                : "a race worker ended with status " + std::to_string(WEXITSTATUS(status)));
      }
    }
  }
}

}  // namespace app
