#include "platform/core/parsed_files.h"

#include <fstream>
#include <map>
#include <mutex>

#include "platform/core/field_codec.h"

namespace platform {

namespace {

struct Parsed {
  std::string text;
  std::shared_ptr<const nlohmann::json> document;
};

std::mutex guard;
std::map<std::string, Parsed, std::less<>> parsed;  // by path, as given

}  // namespace

nlohmann::json ParsedFiles::parse(std::string_view text, const std::string& shownAs) {
  // The parser itself does not recurse, but much that walks the document afterwards does: a
  // document nested deeper than the limit is turned down while it is read.
  const nlohmann::json::parser_callback_t limitDepth = [&](int depth, nlohmann::json::parse_event_t,
                                                           nlohmann::json&) {
    if (depth > kMaxJsonDepth)
      throw ContentError(shownAs + ": nests deeper than " + std::to_string(kMaxJsonDepth) +
                         " levels");
    return true;
  };
  try {
    return nlohmann::json::parse(text, limitDepth);
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(shownAs + ": not valid JSON: " + e.what());
  }
}

std::shared_ptr<const nlohmann::json> ParsedFiles::read(const std::string& path,
                                                        const std::string& shownAs) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(shownAs + ": cannot be read (" + path + ")");
  // Read in blocks: copying the stream buffer into a string stream goes character by character,
  // which in WebAssembly cost a race more than its physics.
  std::string text, block(1 << 16, '\0');
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
    text.append(block.data(), static_cast<size_t>(in.gcount()));
  if (in.bad()) throw ContentError(shownAs + ": cannot be read (" + path + ")");
  {
    std::lock_guard<std::mutex> lock(guard);
    if (auto it = parsed.find(path); it != parsed.end() && it->second.text == text)
      return it->second.document;
  }
  auto document = std::make_shared<const nlohmann::json>(parse(text, shownAs));
  std::lock_guard<std::mutex> lock(guard);
  parsed[path] = Parsed{std::move(text), document};
  return document;
}

}  // namespace platform
