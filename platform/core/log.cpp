/*
 * Passes each line to the sink before moving it into storage; takeNew() copies from a saved
 * position onward.
 */
#include "platform/core/log.h"

namespace platform {

void Log::write(std::string line) {
  if (sink_) sink_(line);
  lines_.push_back(std::move(line));
}

std::vector<std::string> Log::takeNew() {
  std::vector<std::string> out(lines_.begin() + static_cast<long>(taken_), lines_.end());
  taken_ = lines_.size();
  return out;
}

}  // namespace platform
