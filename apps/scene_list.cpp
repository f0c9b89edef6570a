#include "apps/scene_list.h"

namespace app {

std::vector<platform::SceneEntry> sceneList() {
  return {
      {"Loading", "scenes/loading.json"},  // 0: the first scene of every run
      {"Main", "scenes/main.json"},        // 1: the race
      {"Demo", "scenes/demo.json"},        // 2: the demo controllers (--scene Demo)
  };
}

}  // namespace app
