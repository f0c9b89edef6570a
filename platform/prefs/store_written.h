#pragma once
// One hook, called after each change the file store has made durable (a write, record or clear
// of its own, or the outermost commit of a transaction; never between a transaction's writes):
// the browser build copies the save folder into the browser's own storage then, so the copy
// holds whole game actions and a closed tab keeps every one a commit returned for. Main thread
// only; none is set by default.
#include <functional>

namespace platform {

void setStoreWrittenHook(std::function<void()> hook);
// Called by the file store after each durable commit.
void storeWritten();

}  // namespace platform
