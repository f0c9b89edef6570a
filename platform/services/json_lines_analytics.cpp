#include "platform/services/json_lines_analytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/services/service_log.h"

namespace platform {

std::string JsonLinesAnalytics::line(std::string_view name, std::string_view value,
                                     const std::string& time) {
  nlohmann::ordered_json j;
  j["property"] = std::string(name);
  j["value"] = std::string(value);
  j["time"] = time;
  // Bytes that are not UTF-8 become U+FFFD rather than an exception in the middle of a race.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string JsonLinesAnalytics::utcNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

void JsonLinesAnalytics::setUserProperty(std::string_view name, std::string_view value) {
  const std::string text = line(name, value, utcNow()) + "\n";
  // Opened per call in append mode: the file may be moved or removed between calls.
  std::FILE* f = std::fopen(file_.c_str(), "a");
  bool ok = f != nullptr;
  int err = f ? 0 : errno;
  if (f) {
    ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (!ok) err = errno;
    if (std::fclose(f) != 0 && ok) {
      ok = false;
      err = errno;
    }
  }
  if (ok) return;
  if (failures_++ == 0)
    writeServiceLine(log_, "Analytics: cannot write " + file_ + ": " + std::strerror(err) +
                               " (further failures are not logged)");
}

}  // namespace platform
