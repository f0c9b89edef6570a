#pragma once
// The local analytics sink: one JSON line per user property set, appended to a file
// ({"property":"Levels","value":"0","time":"2024-05-01T12:00:00Z"}, time in UTC).
#include <string>

#include "platform/services/analytics.h"

namespace platform {

class Log;

class JsonLinesAnalytics : public Analytics {
 public:
  explicit JsonLinesAnalytics(std::string file, Log* log = nullptr)
      : file_(std::move(file)), log_(log) {}
  void setLog(Log* log) { log_ = log; }
  const std::string& file() const { return file_; }

  // Each line is complete and flushed when the call returns. A failure to write is logged
  // once (later failures are silent) and never stops the caller; later calls try again.
  void setUserProperty(std::string_view name, std::string_view value) override;
  int failures() const { return failures_; }

  // The line written for one call, without its newline.
  static std::string line(std::string_view name, std::string_view value, const std::string& time);
  static std::string utcNow();

 private:
  std::string file_;
  Log* log_;
  int failures_ = 0;
};

}  // namespace platform
