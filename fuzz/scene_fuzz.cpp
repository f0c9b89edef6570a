// Scene and template files from the fuzzer: each input is read as a scene file and as a
// template (registered under its own name, so that it may include itself), built, and run for a
// few frames. A content error is the expected answer to a bad file; anything else escaping, a
// crash or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "apps/component_list.h"
#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/runtime/headless_run.h"
#include "platform/scene_files/scene_loader.h"
#include "platform/scene_files/template.h"

namespace {

// As the program does, ROOFTOP_ASSETS names another assets folder.
const char* assetsFolder() {
  const char* chosen = std::getenv("ROOFTOP_ASSETS");
  return chosen && *chosen ? chosen : ROOFTOP_FUZZ_ASSETS;
}

// Every component kind registered before the engine is made.
struct World {
  bool registered = (app::registerAllComponents(), true);
  platform::HeadlessRun run{assetsFolder()};
};

constexpr const char* kSelf = "fuzz/input.json";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  platform::Engine& engine = *world.run.engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    engine.templates().add(kSelf, text);
  } catch (const platform::ContentError&) {
  }
  try {
    engine.openScene("Fuzz", [&](platform::Engine& e) {
      platform::SceneLoader::loadSceneText(e, text, "fuzz/scene.json");
    });
    for (int i = 0; i < 3; ++i) engine.frame();
  } catch (const platform::ContentError&) {
  }
  try {
    engine.openScene("Fuzz template", [&](platform::Engine& e) {
      e.instantiate(e.templates().get(kSelf), nullptr);
    });
    for (int i = 0; i < 3; ++i) engine.frame();
  } catch (const platform::ContentError&) {
  }
  engine.openScene("Empty", [](platform::Engine&) {});
  return 0;
}
