#pragma once
// JSON files parsed once for the process. A simulation opens a fresh engine for every race, and
// each would parse the same scene, templates and controllers again (a tenth of a race). The
// file is still read every time, and its parsed document is reused only while the text is
// byte for byte the one it was parsed from: an edited file is parsed anew, whatever its size
// or time of writing say.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class ParsedFiles {
 public:
  // JSON nesting a file may have (docs/content.md, "Limits").
  static constexpr int kMaxJsonDepth = 200;
  // Parses JSON text no deeper than kMaxJsonDepth; throws ContentError naming `shownAs`.
  static nlohmann::json parse(std::string_view text, const std::string& shownAs);
  // The document of the file at `path`; throws ContentError naming `shownAs` when the file
  // cannot be read or is not valid JSON (a failure is not kept: the next read tries again).
  static std::shared_ptr<const nlohmann::json> read(const std::string& path,
                                                    const std::string& shownAs);
};

}  // namespace platform
