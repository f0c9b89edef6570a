/*
 * Sends a diagnostic line to the given log, or to standard error if null.
 */
#include "platform/services/service_log.h"

#include <iostream>

#include "platform/core/log.h"

namespace platform {

void writeServiceLine(Log* log, std::string line) {
  if (log)
    log->write(std::move(line));
  else
    std::cerr << line << '\n';
}

}  // namespace platform
