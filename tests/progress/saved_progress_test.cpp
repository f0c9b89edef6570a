// The saved-progress keys: exact names, types and what an absent key reads as.
#include <gtest/gtest.h>

#include "platform/prefs/preferences.h"
#include "progress/saved_progress.h"

namespace {

TEST(SavedProgress, AbsentKeysReadAsTheirDefaults) {
  auto prefs = platform::makeMemoryPreferences();
  EXPECT_EQ(game::levelNo(*prefs), 0);
  EXPECT_EQ(game::levelNoForCourse(*prefs), 1);  // the stage chosen for the course and label
  EXPECT_EQ(game::coins(*prefs), 0);
  EXPECT_EQ(game::keys(*prefs), 0);
  EXPECT_EQ(game::unlockedCH(*prefs), 0);
  EXPECT_EQ(game::unlockedTr(*prefs), 0);
  EXPECT_EQ(game::bestR(*prefs), 0.0f);
  EXPECT_EQ(game::selected(*prefs), 0);
  EXPECT_EQ(game::selectedbrec(*prefs), 0);
  EXPECT_EQ(game::rate(*prefs), 0);
  EXPECT_TRUE(prefs->keys().empty());  // reading writes nothing
}

TEST(SavedProgress, WritesUseTheExactKeysAndTypes) {
  auto prefs = platform::makeMemoryPreferences();
  game::setLevelNo(*prefs, 7);
  game::setBestR(*prefs, 3);
  game::setSelectedbrec(*prefs, 2);
  game::setRate(*prefs, 1);
  EXPECT_EQ(prefs->get("LevelNo")->type, platform::Preferences::Type::Int);
  EXPECT_EQ(prefs->get("BestR")->type, platform::Preferences::Type::Float);
  EXPECT_EQ(prefs->getInt("Selectedbrec"), 2);
  EXPECT_EQ(prefs->getInt("rate"), 1);
  EXPECT_FALSE(prefs->has("levelno"));  // keys are case-sensitive
  EXPECT_EQ(game::levelNoForCourse(*prefs), 7);
}

}  // namespace
