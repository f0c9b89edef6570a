#include "platform/services/browser_opener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "platform/services/service_log.h"

namespace platform {

namespace {

// Web pages and the phone's store app; never a script address (javascript:, data:, ...).
bool openable(const std::string& address) {
  for (const char* scheme : {"https://", "http://", "market://"})
    if (address.rfind(scheme, 0) == 0) return true;
  return false;
}

#ifdef __EMSCRIPTEN__
// 1: opened; 0: no tab came back; -1: no browser window (node).
EM_JS(int, openTab, (const char* address), {
  if (typeof window == "undefined" || !window.open) return -1;
  // noopener: the store page cannot reach back into the game's page.
  const tab = window.open(UTF8ToString(address), "_blank", "noopener");
  return tab == null ? 0 : 1;
});
#else
int openTab(const char*) {
  return -1;
}
#endif

}  // namespace

bool BrowserOpener::openUrl(const std::string& address) {
  if (!openable(address)) {
    writeServiceLine(
        log_, "Opener: refused to open \"" + address + "\" (not an http, https or market address)");
    return false;
  }
  // A tab opened with noopener answers null as a blocked one does: both count as asked.
  if (openTab(address.c_str()) >= 0) return true;
  writeServiceLine(log_, "Opener: no browser window to open " + address);
  return false;
}

}  // namespace platform
