#pragma once
// The game layer's test programs register only the engine layer's component kinds (the content
// registers the game's); a test that names game kinds in scene text registers those it names.
#include "platform/core/type_info.h"

namespace test_support {

template <class... Kinds>
void registerKinds() {
  (platform::ComponentRegistry::instance().add<Kinds>(), ...);
}

}  // namespace test_support
