/*
 * Holds the current settings and the path of their file, raising the revision whenever they are
 * loaded or changed.
 */
#include "platform/settings/settings.h"

#include <utility>

#include "platform/files/atomic_file.h"

namespace platform {

void Settings::open(std::string path, std::string* notice) {
  path_ = std::move(path);
  removeAtomicLeftovers(path_);
  values_ = PlayerSettings::load(path_, notice);
  ++revision_;
}

bool Settings::change(const std::function<void(PlayerSettings&)>& edit) {
  // The edit works on a copy, so one that changes nothing neither raises the revision nor writes
  // the file.
  PlayerSettings edited = values_;
  edit(edited);
  if (edited == values_) return true;
  values_ = edited;
  ++revision_;
  if (path_.empty()) return true;
  if (values_.save(path_, lastError_)) {
    if (written_) written_();
    return true;
  }
  lastError_ = "the settings cannot be written to \"" + path_ + "\": " + lastError_;
  return false;
}

}  // namespace platform
