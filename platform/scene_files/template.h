#pragma once
// An object template: a parsed template file, instantiated through Engine::instantiate.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class Template {
 public:
  // `root` is shared with every engine that read the same file (ParsedFiles).
  Template(std::string file, std::shared_ptr<const nlohmann::json> root)
      : file_(std::move(file)), root_(std::move(root)) {}
  const std::string& file() const { return file_; }
  // The root object's name.
  std::string name() const;
  const nlohmann::json& root() const { return *root_; }

 private:
  std::string file_;
  std::shared_ptr<const nlohmann::json> root_;  // the single root object
};

// Template files by path relative to the assets folder, each read and checked once.
class TemplateCache {
 public:
  explicit TemplateCache(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {}
  // Throws ContentError naming the file when it cannot be read or is malformed.
  const Template& get(std::string_view file);
  // A template made from text (tests, builders); registered under `file`.
  const Template& add(std::string file, std::string_view jsonText);
  void clear() { templates_.clear(); }

 private:
  std::string assetsDir_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
};

}  // namespace platform
