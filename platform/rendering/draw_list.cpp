/*
 * Empties and counts batches; clearing a vector keeps its capacity, so refilling to the same size
 * does not allocate.
 */
#include "platform/rendering/draw_list.h"

namespace platform {

void DrawList::clear() {
  for (Batches* batches : {&solid, &shadowCasters, &seeThrough})
    for (auto& batch : *batches) batch.clear();
  particles.clear();
}

size_t DrawList::count(const Batches& batches) {
  size_t n = 0;
  for (const auto& batch : batches) n += batch.size();
  return n;
}

}  // namespace platform
