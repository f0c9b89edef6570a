#pragma once
// How the engine turns scene and template files into objects, without knowing their format:
// platform/runtime gives it the scene files' reader (platform/scene_files).
#include <string>

namespace platform {

class Engine;
class SceneObject;
class Template;

class SceneReader {
 public:
  virtual ~SceneReader() = default;
  // Adds the file's objects (relative to the assets folder) as roots of the open scene. Throws
  // ContentError naming the file; nothing of a failed file is left in the scene.
  virtual void loadScene(Engine& engine, const std::string& file) = 0;
  // Copies the template's tree under `parent` (a root when null); awake has run on its
  // components when this returns.
  virtual SceneObject& instantiate(Engine& engine, const Template& templ, SceneObject* parent) = 0;
};

}  // namespace platform
