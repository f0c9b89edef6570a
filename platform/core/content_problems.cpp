/*
 * Keeps one set of told lines for the whole process behind a mutex, so threads that meet the same
 * line print it once.
 */
#include "platform/core/content_problems.h"

#include <iostream>
#include <mutex>
#include <set>

#include "platform/core/log.h"

namespace platform {

void tellContentProblem(Log* log, const std::string& line) {
  if (log) log->write(line);
  static std::mutex guard;
  static std::set<std::string> told;
  std::lock_guard<std::mutex> lock(guard);
  if (told.insert(line).second) std::cerr << "rooftop: " << line << '\n';
}

}  // namespace platform
