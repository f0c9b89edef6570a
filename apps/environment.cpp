/*
 * Supplies the lookup over the real process environment, read afresh and copied out at each call.
 */
#include "apps/environment.h"

#include <cstdlib>

namespace app {

Environment systemEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
  };
}

}  // namespace app
