#pragma once
// `simulate --chart`: the picture of a run, drawn by content/tools/stage_chart.py (matplotlib)
// from the run's lines of JSON.
#include <string>

namespace app {

// Draws `chartFile` (PNG) from the race lines in `recordsFile`. Answers "" when the picture
// was written, else why not (no Python, the script failed, ...).
std::string drawStageChart(const std::string& recordsFile, const std::string& chartFile);

}  // namespace app
