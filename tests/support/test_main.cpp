#include <gtest/gtest.h>

// Every kind scene text may name: all of them above the game layer; the engine layer's below it,
// where a test that loads game kinds from text registers the ones it names.

#if ROOFTOP_TEST_LAYER >= 2
#include "apps/component_list.h"
#else
#include "platform/runtime/register_platform.h"
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#if ROOFTOP_TEST_LAYER >= 2
  app::registerAllComponents();
#else
  platform::registerPlatformComponents();
#endif
  return RUN_ALL_TESTS();
}
