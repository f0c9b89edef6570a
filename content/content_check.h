#pragma once
// The content check behind `rooftop check-content`: loads every scene and template under an
// assets folder in a headless engine of its own and checks what the game relies on (segment end
// anchors, piece names and layers, the runner layout, the hand paths of the rigs, where chased
// rivals and respawned runners are put down, the race scene's wiring).
#include <string>
#include <vector>

namespace content {

// One line per problem, "FILE: OBJECT PATH: what is wrong" (FILE relative to `assetsDir`), in a
// stable order; empty when the content is sound. Never throws for bad content. The component
// kinds the files name must be registered first (app::registerAllComponents).
std::vector<std::string> checkContent(const std::string& assetsDir);

}  // namespace content
