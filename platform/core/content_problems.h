#pragma once
// A picture, a sound, a shader, a font or an animation the game cannot use: written to the engine's
// log (when there is one) and told once on standard error, so that a player or a designer sees it,
// while play goes on without it.
#include <string>

namespace platform {

class Log;

// Writes `line` to `log` (may be null) every time, and to standard error the first time this
// run meets that line.
void tellContentProblem(Log* log, const std::string& line);

}  // namespace platform
