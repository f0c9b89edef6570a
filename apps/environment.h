#pragma once
// The environment variables the program reads, behind a function so tests can give their own.
#include <functional>
#include <optional>
#include <string>

namespace app {

// The variable's value; nothing when it is unset or empty.
using Environment = std::function<std::optional<std::string>(const char* name)>;

Environment systemEnvironment();

}  // namespace app
