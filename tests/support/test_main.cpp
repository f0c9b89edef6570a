#include <gtest/gtest.h>

#if ROOFTOP_TEST_LAYER >= 2
#include "content/register_all.h"
#elif ROOFTOP_TEST_LAYER == 1
#include "race/register_game.h"
#else
#include "platform/core/register_platform.h"
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
#if ROOFTOP_TEST_LAYER >= 2
  content::registerAllComponents();
#elif ROOFTOP_TEST_LAYER == 1
  game::registerGameComponents();
#else
  platform::registerPlatformComponents();
#endif
  return RUN_ALL_TESTS();
}
