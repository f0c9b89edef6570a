#include "race/rewarded_video_line.h"

#include <cstdio>

namespace game {

namespace {

// Backslash, line breaks, tabs and every other control character written as an escape, so the
// name stays on its line and reads back unambiguously.
void appendEscaped(std::string& out, std::string_view text) {
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
}

}  // namespace

std::string rewardedVideoLine(bool completed, std::string_view advertiser) {
  std::string line = "Closed rewarded from: ";
  appendEscaped(line, advertiser);
  line += " -> Completed ";
  line += completed ? "True" : "False";
  return line;
}

}  // namespace game
