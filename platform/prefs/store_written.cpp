/*
 * Keeps one process-wide callback: setting replaces the earlier one, and with none set a
 * notification does nothing.
 */
#include "platform/prefs/store_written.h"

#include <utility>

namespace platform {

namespace {

std::function<void()>& hook() {
  static std::function<void()> h;
  return h;
}

}  // namespace

void setStoreWrittenHook(std::function<void()> h) {
  hook() = std::move(h);
}

void storeWritten() {
  if (hook()) hook()();
}

}  // namespace platform
