#pragma once
// One hook, called after each change the file store has made durable (a committed write or
// clear): the browser build copies the save folder into the browser's own storage then, so a
// closed tab keeps every value a write returned for. Main thread only; none is set by default.
#include <functional>

namespace platform {

void setStoreWrittenHook(std::function<void()> hook);
// Called by the file store after each commit.
void storeWritten();

}  // namespace platform
