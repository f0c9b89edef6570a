#pragma once
// Where a service's diagnostic lines go: the engine's log once it is bound, standard error
// before (services are made before the engine whose log they later write to).
#include <string>

namespace platform {

class Log;

void writeServiceLine(Log* log, std::string line);

}  // namespace platform
