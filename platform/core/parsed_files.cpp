#include "platform/core/parsed_files.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/core/field_codec.h"
#include "platform/scene_files/scene_loader.h"

namespace platform {

namespace {

struct Parsed {
  std::string text;
  std::shared_ptr<const nlohmann::json> document;
};

std::mutex guard;
std::map<std::string, Parsed, std::less<>> parsed;  // by path, as given

}  // namespace

std::shared_ptr<const nlohmann::json> ParsedFiles::read(const std::string& path,
                                                        const std::string& shownAs) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(shownAs + ": cannot be read (" + path + ")");
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) throw ContentError(shownAs + ": cannot be read (" + path + ")");
  std::string text = std::move(buffer).str();
  {
    std::lock_guard<std::mutex> lock(guard);
    if (auto it = parsed.find(path); it != parsed.end() && it->second.text == text)
      return it->second.document;
  }
  auto document = std::make_shared<const nlohmann::json>(SceneLoader::parseJson(text, shownAs));
  std::lock_guard<std::mutex> lock(guard);
  parsed[path] = Parsed{std::move(text), document};
  return document;
}

}  // namespace platform
