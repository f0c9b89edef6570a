// The saved-progress keys: exact names, types and what an absent key reads as.
#include <gtest/gtest.h>

#include "platform/prefs/preferences.h"
#include "race/saved_progress.h"

namespace {

TEST(SavedProgress, AbsentKeysReadAsTheirDefaults) {
  auto prefs = platform::makeMemoryPreferences();
  EXPECT_EQ(race::levelNo(*prefs), 0);
  EXPECT_EQ(race::levelNoForCourse(*prefs), 1);  // the stage chosen for the course and label
  EXPECT_EQ(race::coins(*prefs), 0);
  EXPECT_EQ(race::keys(*prefs), 0);
  EXPECT_EQ(race::unlockedCH(*prefs), 0);
  EXPECT_EQ(race::unlockedTr(*prefs), 0);
  EXPECT_EQ(race::bestR(*prefs), 0.0f);
  EXPECT_EQ(race::selected(*prefs), 0);
  EXPECT_EQ(race::selectedbrec(*prefs), 0);
  EXPECT_EQ(race::rate(*prefs), 0);
  EXPECT_TRUE(prefs->keys().empty());  // reading writes nothing
}

TEST(SavedProgress, WritesUseTheExactKeysAndTypes) {
  auto prefs = platform::makeMemoryPreferences();
  race::setLevelNo(*prefs, 7);
  race::setBestR(*prefs, 3);
  race::setSelectedbrec(*prefs, 2);
  race::setRate(*prefs, 1);
  EXPECT_EQ(prefs->get("LevelNo")->type, platform::Preferences::Type::Int);
  EXPECT_EQ(prefs->get("BestR")->type, platform::Preferences::Type::Float);
  EXPECT_EQ(prefs->getInt("Selectedbrec"), 2);
  EXPECT_EQ(prefs->getInt("rate"), 1);
  EXPECT_FALSE(prefs->has("levelno"));  // keys are case-sensitive
  EXPECT_EQ(race::levelNoForCourse(*prefs), 7);
}

}  // namespace
