#pragma once
// Reads scene and template files (JSON) into scene objects.
//
// Scene file:    {"objects": [OBJECT, ...]}
// Template file: OBJECT (the template's single root)
// OBJECT:        {"name": "WinPanel", "tag": "Respawn", "layer": 8, "active": true,
//                 "position": [x, y, z], "rotation": [x, y, z] (degrees), "scale": [x, y, z],
//                 "components": [{"kind": "GameManager", "enabled": true, "fields": {...}}],
//                 "children": [OBJECT, ...]}
//             or {"template": "runners/rival.json", "name": ..., "position": ..., (placement and
//                 flags override the template's), "overrides": [{"object": "Model/Body",
//                 "kind": "Enemy", "fields": {...}}]}
// Field values are those of platform/core/field_codec.h. Paths in a scene file start at a root
// object (or any active object's name); paths in a template start below the template's root
// ("" is the root itself). Every fault throws ContentError naming the file, the object path and
// the field; nothing of a tree that failed is left in the scene.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/parsed_files.h"

namespace platform {

class Engine;
class SceneObject;
class Template;

class SceneLoader {
 public:
  // Limits of a file (docs/content.md, "Limits"): JSON nesting, objects nested in one tree
  // (template instances included), and templates included within one another.
  static constexpr int kMaxJsonDepth = ParsedFiles::kMaxJsonDepth;
  static constexpr int kMaxObjectDepth = 64;
  static constexpr size_t kMaxTemplateDepth = 16;

  // Adds the file's objects as roots of the open scene.
  static void loadScene(Engine& engine, const std::string& file);
  // Adds objects from text (tests); `file` is used in messages.
  static void loadSceneText(Engine& engine, std::string_view jsonText, const std::string& file);
  static SceneObject& instantiate(Engine& engine, const Template& templ, SceneObject* parent);
  // Applies one field from text as the scene file would (the console's `set`).
  static void setField(Engine& engine, SceneObject& object, std::string_view kind,
                       std::string_view field, const nlohmann::json& value);
  // ParsedFiles::parse: no deeper than kMaxJsonDepth; throws ContentError naming `shownAs`.
  static nlohmann::json parseJson(std::string_view text, const std::string& shownAs);

 private:
  static void loadSceneDocument(Engine& engine, const nlohmann::json& doc, const std::string& file);
};

}  // namespace platform
