#pragma once
// The player's saved progress: the one list of the preferences keys the game uses, each with
// its type and what it reads as when absent. Every component reads and writes progress through
// these, never through a key spelled out elsewhere. It stands below every game folder that reads
// it (race, runner, rivals, rewards), so none of them reaches sideways for it.
#include <array>
#include <limits>
#include <string_view>

#include "platform/prefs/preferences.h"

namespace game {

// Exact key names (letter case included).
inline constexpr std::string_view kLevelNo = "LevelNo";
inline constexpr std::string_view kCoins = "Coins";
inline constexpr std::string_view kKeys = "Keys";
inline constexpr std::string_view kUnlockedCH = "UnlockedCH";
inline constexpr std::string_view kUnlockedTr = "UnlockedTr";
inline constexpr std::string_view kBestR = "BestR";  // the only float key
inline constexpr std::string_view kSelected = "Selected";
inline constexpr std::string_view kSelectedbrec = "Selectedbrec";
inline constexpr std::string_view kRate = "rate";

// Keys of an earned reward screen that were not used yet: a full chest or an instant-loot video
// gives 3, each opened box takes one. A start that finds some offers the screen again, so
// quitting at the win panel or halfway through the boxes loses nothing. Absent reads as 0.
inline constexpr std::string_view kLootKeys = "LootKeys";

inline constexpr std::array<std::string_view, 10> kSavedProgressKeys = {
    kLevelNo, kCoins,    kKeys,         kUnlockedCH, kUnlockedTr,
    kBestR,   kSelected, kSelectedbrec, kRate,       kLootKeys};

// `value` + `amount` for counts read from the save, held at the ends of the int range: a save
// edited to the top of the range stays there instead of wrapping round.
inline int savedSum(int value, int amount) {
  long long sum = static_cast<long long>(value) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// The current stage, from 1 (101: every stage done). Absent reads as 0 here...
inline int levelNo(const platform::Preferences& prefs) {
  return prefs.getInt(kLevelNo, 0);
}
// ...and as 1 where the race start chooses the stage's course and fills the stage label.
inline int levelNoForCourse(const platform::Preferences& prefs) {
  return prefs.getInt(kLevelNo, 1);
}
inline void setLevelNo(platform::Preferences& prefs, int stage) {
  prefs.setInt(kLevelNo, stage);
}

// The coin total; it only grows.
inline int coins(const platform::Preferences& prefs) {
  return prefs.getInt(kCoins, 0);
}
inline void setCoins(platform::Preferences& prefs, int total) {
  prefs.setInt(kCoins, total);
}

// Keys towards the chest: 0, 1 or 2.
inline int keys(const platform::Preferences& prefs) {
  return prefs.getInt(kKeys, 0);
}
inline void setKeys(platform::Preferences& prefs, int count) {
  prefs.setInt(kKeys, count);
}

// The highest unlocked character and trail numbers. Number 0 of each is always available: a
// count below 0 (a tampered save) reads as 0, so it neither locks number 0 nor offers a prize
// before the first.
inline int unlockedCH(const platform::Preferences& prefs) {
  const int highest = prefs.getInt(kUnlockedCH, 0);
  return highest < 0 ? 0 : highest;
}
inline void setUnlockedCH(platform::Preferences& prefs, int highest) {
  prefs.setInt(kUnlockedCH, highest);
}
inline int unlockedTr(const platform::Preferences& prefs) {
  const int highest = prefs.getInt(kUnlockedTr, 0);
  return highest < 0 ? 0 : highest;
}
inline void setUnlockedTr(platform::Preferences& prefs, int highest) {
  prefs.setInt(kUnlockedTr, highest);
}

// Prizes won on reward screens, a whole number kept as a float: even offers a character next,
// odd a trail.
inline float bestR(const platform::Preferences& prefs) {
  return prefs.getFloat(kBestR, 0);
}
inline void setBestR(platform::Preferences& prefs, float prizes) {
  prefs.setFloat(kBestR, prizes);
}

// The character and the trail the player wears.
inline int selected(const platform::Preferences& prefs) {
  return prefs.getInt(kSelected, 0);
}
inline void setSelected(platform::Preferences& prefs, int character) {
  prefs.setInt(kSelected, character);
}
inline int selectedbrec(const platform::Preferences& prefs) {
  return prefs.getInt(kSelectedbrec, 0);
}
inline void setSelectedbrec(platform::Preferences& prefs, int trail) {
  prefs.setInt(kSelectedbrec, trail);
}

// 1 once the player has gone to rate the game, 0 before.
inline int rate(const platform::Preferences& prefs) {
  return prefs.getInt(kRate, 0);
}
inline void setRate(platform::Preferences& prefs, int rated) {
  prefs.setInt(kRate, rated);
}

// The unused keys of an earned reward screen, 0 to 3 (a value edited outside that reads as the
// nearest of them).
inline int lootKeys(const platform::Preferences& prefs) {
  int kept = prefs.getInt(kLootKeys, 0);
  return kept < 0 ? 0 : kept > 3 ? 3 : kept;
}
inline void setLootKeys(platform::Preferences& prefs, int left) {
  prefs.setInt(kLootKeys, left);
}

}  // namespace game
