/*
 * Picks the two folders a run works with by trying sources in order of precedence; the first
 * usable one wins, and no path is created or checked for existence here.
 */
#include "apps/folders.h"

#include <filesystem>

#include "apps/start_error.h"

namespace app {

std::string dataFolder(const Options& options, const Environment& env) {
  namespace fs = std::filesystem;
  if (options.dataDir) return *options.dataDir;
  // A relative value falls through to HOME instead of failing.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
    return (fs::path(*xdg) / "rooftop-race").string();
  if (auto home = env("HOME"))
    return (fs::path(*home) / ".local" / "share" / "rooftop-race").string();
  throw StartError("no data folder: neither --data-dir, XDG_DATA_HOME nor HOME is set");
}

std::string assetsFolder(const Environment& env) {
  if (auto assets = env("ROOFTOP_ASSETS")) return *assets;
  return ROOFTOP_SOURCE_ASSETS;
}

}  // namespace app
