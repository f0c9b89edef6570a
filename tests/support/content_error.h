#pragma once
// The message a scene file's text fails to load with, or "(no error)".
#include <string>

#include "platform/core/field_codec.h"
#include "platform/scene_files/scene_loader.h"

inline std::string sceneErrorOf(platform::Engine& engine, const std::string& text,
                                const std::string& file = "scenes/bad.json") {
  try {
    platform::SceneLoader::loadSceneText(engine, text, file);
  } catch (const platform::ContentError& e) {
    return e.what();
  }
  return "(no error)";
}
