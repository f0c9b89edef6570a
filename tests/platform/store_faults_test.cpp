// The store under faults of the disk: a start killed at every change it makes while it sets a
// damaged store aside, what stopped starts leave behind, and a full disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/prefs/disk_calls.h"
#include "platform/prefs/preferences.h"
#include "platform/store_files.h"
#include "support/faulty_disk.h"

namespace {

using namespace store_test;
using platform::Preferences;
using ::testing::HasSubstr;

const std::map<std::string, int> kProgress = {{"LevelNo", 7},    {"Coins", 120},
                                              {"Keys", 2},       {"UnlockedCH", 3},
                                              {"UnlockedTr", 1}, {"LootKeys", 2}};

void makeProgress(const fs::path& file) {
  auto prefs = openWithoutNotice(file);
  Preferences::Transaction all(*prefs);
  for (const auto& [key, value] : kProgress) prefs->setInt(key, value);
  prefs->setFloat("BestR", 3);
  all.commit();
}

std::vector<std::string> setAsideFiles(const fs::path& folder) {
  std::vector<std::string> found;
  for (const std::string& name : folderEntries(folder))
    if (name.rfind("prefs.sqlite.corrupt-", 0) == 0) found.push_back(name);
  return found;
}

// Every file name a start may leave in the folder once it is done.
void expectNothingLeftBehind(const fs::path& folder) {
  for (const std::string& name : folderEntries(folder)) {
    EXPECT_NE(name.rfind(".prefs-", 0), 0u) << "left behind: " << name;
    EXPECT_FALSE(name.ends_with(".set-aside")) << "an unfinished set-aside: " << name;
  }
}

struct SetAsideDrill {
  std::string name;
  std::function<void(const fs::path&)> damage;
  bool keepsValues;  // the damaged file's values could be read safely and are carried over
};

// A start is killed at each change it makes to the disk in turn while it sets a damaged store
// aside. Whatever the moment, the next start finishes the work: the player is told (by the
// killed start or the next), the original bytes are kept under a new name, the values that could
// be read are in the store, and the start after that opens quietly with them.
TEST(SetAsideKillDrill, EveryKillPointIsFinishedByTheNextStartAndTold) {
  const std::vector<SetAsideDrill> drills = {
      {"a store that refuses writes (values kept)",
       [](const fs::path& f) {
         std::string bytes = readBytes(f);
         bytes[18] = 3;
         writeBytes(f, bytes);
       },
       true},
      {"a store cut short (nothing kept)",
       [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 1); }, false},
      {"an empty file (nothing kept)", [](const fs::path& f) { fs::resize_file(f, 0); }, false},
  };
  for (const SetAsideDrill& drill : drills) {
    SCOPED_TRACE(drill.name);
    int points = 0;
    std::map<std::string, int> toldBy;  // which start told the player, over the kill points
    for (int point = 1;; ++point) {
      SCOPED_TRACE("killed before change " + std::to_string(point));
      TempDir dir;
      const fs::path file = dir / "prefs.sqlite";
      makeProgress(file);
      drill.damage(file);
      const std::string original = readBytes(file);

      std::string toldByKilled;
      const faulty_disk::Ended ended = faulty_disk::runKilledAt(
          point,
          [&](int reportFd) {
            platform::openFilePreferences(file.string(), [&](const std::string& line) {
              std::string text = line + "\n";
              if (::write(reportFd, text.data(), text.size()) < 0) ::_exit(4);
            });
          },
          &toldByKilled);
      ASSERT_NE(ended, faulty_disk::Ended::Failed);

      std::string toldNext;
      auto next = platform::openFilePreferences(file.string(), &toldNext);
      const std::string told = toldByKilled + toldNext;
      EXPECT_THAT(told, HasSubstr("could not be read"));
      if (ended == faulty_disk::Ended::Killed && !toldByKilled.empty()) {
        // Told and then killed before the set-aside was marked done: told again, never lost.
        EXPECT_TRUE(toldNext.empty() || toldNext.find("stopped halfway") != std::string::npos)
            << toldNext;
      }
      const std::vector<std::string> aside = setAsideFiles(dir.path());
      ASSERT_EQ(aside.size(), 1u) << "one copy of the damaged store, under one new name";
      EXPECT_TRUE(readBytes(dir / aside[0]) == original) << "set aside byte for byte";
      if (drill.keepsValues) {
        for (const auto& [key, value] : kProgress) EXPECT_EQ(next->getInt(key, -1), value) << key;
        EXPECT_EQ(next->getFloat("BestR"), 3.0f);
      } else {
        EXPECT_TRUE(next->keys().empty());
      }
      next->setInt("Coins", 999);
      next.reset();
      expectNothingLeftBehind(dir.path());
      EXPECT_EQ(openWithoutNotice(file)->getInt("Coins"), 999);

      if (ended == faulty_disk::Ended::Finished) {
        points = point - 1;
        break;
      }
      ++toldBy[toldByKilled.empty() ? "the next start"
               : toldNext.empty()   ? "the killed start"
                                    : "both"];
    }
    EXPECT_GT(points, 5) << "the drill reached the set-aside's changes";
    RecordProperty("kill points: " + drill.name, points);
    std::cout << drill.name << ": kill points tried: " << points << "; told by:";
    for (const auto& [who, count] : toldBy) std::cout << " " << who << " " << count << ",";
    std::cout << '\n';
  }
}

TEST(StoreLeftovers, EachStartRemovesWhatStoppedStartsLeftButNotWhatALiveOneHolds) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  makeProgress(file);
  // What a start killed during its check, its write test or while making a fresh store leaves.
  fs::create_directory(dir / ".prefs-check-Ab12Cd");
  fs::copy_file(file, dir / ".prefs-check-Ab12Cd" / "prefs.sqlite");
  writeBytes(dir / ".prefs-write-test-Zz9yX8", "");
  writeBytes(dir / ".prefs-new-Qq1w2E", "half a store");
  writeBytes(dir / ".prefs-new-Qq1w2E-journal", "its journal");
  writeBytes(dir / ".prefs-new-Gone00-journal", "a journal whose store is gone");
  // Another start, alive, in the middle of its own check.
  platform::disk::OwnWork live(dir.path(), "check", platform::disk::OwnWork::Kind::Folder);
  writeBytes(live.path() / "prefs.sqlite", readBytes(file));

  auto prefs = openWithoutNotice(file);
  EXPECT_EQ(prefs->getInt("LevelNo"), 7);
  EXPECT_EQ(folderEntries(dir.path()),
            (std::vector<std::string>{live.path().filename().string(), "prefs.sqlite"}));
  EXPECT_TRUE(fs::exists(live.path() / "prefs.sqlite")) << "a live start's work stays";
}

// Every change of the given kinds fails as on a full disk.
class FullDisk {
 public:
  FullDisk() {
    faulty_disk::install();
    platform::disk::setFaultHook([](const char* call, const std::string&) {
      const std::string kind = call;
      return kind == "write" || kind == "copy" || kind == "truncate" ? ENOSPC : 0;
    });
  }
  ~FullDisk() { platform::disk::setFaultHook(nullptr); }
};

TEST(StoreOnAFullDisk, AFailedStartSaysTheDiskIsFullAndChangesNothing) {
  {
    SCOPED_TRACE("no store yet");
    TempDir dir;
    std::string error;
    {
      FullDisk full;
      error = openErrorOf(dir / "prefs.sqlite");
    }
    EXPECT_THAT(error, HasSubstr("\"" + (dir / "prefs.sqlite").string() + "\""));
    EXPECT_THAT(error, HasSubstr("full"));
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{})
        << "no empty store file, nothing half made";
  }
  {
    SCOPED_TRACE("a store with progress");
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    makeProgress(file);
    const std::string before = readBytes(file);
    std::string error;
    {
      FullDisk full;
      error = openErrorOf(file);
    }
    EXPECT_THAT(error, HasSubstr("the disk is full"));
    EXPECT_THAT(error, ::testing::Not(HasSubstr("cannot read")));
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"prefs.sqlite"});
    EXPECT_TRUE(readBytes(file) == before);
    EXPECT_EQ(openWithoutNotice(file)->getInt("Coins"), 120);
  }
  {
    SCOPED_TRACE("a save on a full disk");
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    makeProgress(file);
    auto prefs = openWithoutNotice(file);
    {
      FullDisk full;
      Preferences::Transaction box(*prefs);
      EXPECT_THROW(
          {
            prefs->setInt("Coins", 135);
            prefs->setInt("LootKeys", 1);
            box.commit();
          },
          std::runtime_error);
    }
    EXPECT_EQ(prefs->getInt("Coins"), 120);
    EXPECT_EQ(prefs->getInt("LootKeys"), 2);
    prefs.reset();
    auto again = openWithoutNotice(file);
    EXPECT_EQ(again->getInt("Coins"), 120);
    EXPECT_EQ(again->getInt("LootKeys"), 2);
  }
}

}  // namespace
