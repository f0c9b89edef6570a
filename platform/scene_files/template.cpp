/*
 * Keeps one Template per file name, so fields can hold plain pointers to it. Both ways in, from
 * disk and from text, check the document before a slot is made for it.
 */
#include "platform/scene_files/template.h"

#include "platform/core/field_codec.h"
#include "platform/core/parsed_files.h"
#include "platform/scene_files/scene_loader.h"

namespace platform {

// Falls back to the file name when "name" is not a text, as the cache checks only that the key is
// there.
std::string Template::name() const {
  const nlohmann::json& root = *root_;
  if (root.is_object() && root.contains("name") && root["name"].is_string())
    return root["name"].get<std::string>();
  return file_;
}

const Template& TemplateCache::get(std::string_view file) {
  // A hit returns without reading the file again, so a template added from text also hides a file
  // of that name.
  if (auto it = templates_.find(file); it != templates_.end()) return *it->second;
  std::string key(file);
  std::shared_ptr<const nlohmann::json> root = ParsedFiles::read(assetsDir_ + "/" + key, key);
  if (!root->is_object() || !root->contains("name"))
    throw ContentError(key + ": a template file holds one object with a \"name\"");
  auto& slot = templates_[key];
  slot = std::make_unique<Template>(key, std::move(root));
  return *slot;
}

const Template& TemplateCache::add(std::string file, std::string_view jsonText) {
  auto root = std::make_shared<const nlohmann::json>(SceneLoader::parseJson(jsonText, file));
  if (!root->is_object() || !root->contains("name"))
    throw ContentError(file + ": a template holds one object with a \"name\"");
  // A reference taken earlier from root() does not follow the replacement; only the Template's
  // address is kept.
  auto& slot = templates_[file];
  // Replaced in place: fields that already point at this template stay valid.
  if (slot)
    *slot = Template(file, std::move(root));
  else
    slot = std::make_unique<Template>(file, std::move(root));
  return *slot;
}

}  // namespace platform
