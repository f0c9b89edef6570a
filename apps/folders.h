#pragma once
// Where the program keeps the player's data and where it finds its assets.
#include <string>

#include "apps/environment.h"
#include "apps/options.h"

namespace app {

// --data-dir; else $XDG_DATA_HOME/rooftop-race (only an absolute XDG_DATA_HOME counts, as the
// base-directory convention says); else $HOME/.local/share/rooftop-race. Throws StartError when
// none of them is given.
std::string dataFolder(const Options& options, const Environment& env);

// $ROOFTOP_ASSETS, else the source tree's assets folder this program was built from.
std::string assetsFolder(const Environment& env);

}  // namespace app
