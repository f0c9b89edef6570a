// The store file's format over time: saves written by an earlier version keep loading with
// every value and type, and what lies beside the file (a log of an earlier version, a journal)
// never takes away a write that was acknowledged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/prefs/preferences.h"
#include "platform/store_files.h"

namespace {

using namespace store_test;
using platform::Preferences;
using Type = Preferences::Type;

const fs::path kSaves = fs::path(ROOFTOP_TEST_ASSETS) / ".." / "tests" / "platform" / "saves";

struct SavedValue {
  std::string key;
  Type type;
  double value;
};
// What the saves in tests/platform/saves hold (written by the program's console: eight ints and
// the float "BestR").
const std::vector<SavedValue> kSaved = {
    {"LevelNo", Type::Int, 7},    {"Coins", Type::Int, 120},      {"Keys", Type::Int, 2},
    {"UnlockedCH", Type::Int, 3}, {"UnlockedTr", Type::Int, 1},   {"BestR", Type::Float, 3},
    {"Selected", Type::Int, 2},   {"Selectedbrec", Type::Int, 1}, {"rate", Type::Int, 1}};

void expectSaved(const Preferences& prefs) {
  for (const SavedValue& saved : kSaved) {
    SCOPED_TRACE(saved.key);
    auto value = prefs.get(saved.key);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->type, saved.type);
    EXPECT_EQ(value->number, saved.value);
  }
}

// Byte 18 of the header: 1 for a rollback journal, 2 for WAL mode.
int journalKind(const fs::path& file) {
  std::string bytes = readBytes(file);
  return bytes.size() > 18 ? bytes[18] : -1;
}

TEST(EarlierSaves, LoadWithEveryValueAndTypeAndMoveTheirLogIntoTheFile) {
  // The version before kept its store in WAL mode: one save closed cleanly, one whose program
  // was killed, with every value still in its log.
  for (const std::string name : {"closed", "killed-with-log"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    for (const std::string suffix : {"", "-wal"})
      if (fs::exists(kSaves / (name + ".sqlite" + suffix)))
        fs::copy_file(kSaves / (name + ".sqlite" + suffix), file.string() + suffix);
    ASSERT_TRUE(fs::exists(file));
    {
      auto prefs = openWithoutNotice(file);
      expectSaved(*prefs);
      prefs->setInt("Coins", 125);
    }
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"prefs.sqlite"})
        << "no log is left beside the file";
    EXPECT_EQ(journalKind(file), 1);
    EXPECT_EQ(readBytes(file)[63], 2) << "the format version now: every row with its checksum";
    auto again = openWithoutNotice(file);
    EXPECT_EQ(again->getInt("Coins"), 125);
    EXPECT_EQ(again->getInt("LevelNo"), 7);
  }
}

struct BesideCase {
  std::string name;
  std::string suffix;  // the side file
  std::function<std::string()> bytes;
};

std::string garbage(size_t size) {
  std::string bytes;
  for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>(i * 131 + 7));
  return bytes;
}

// A real log of an earlier version, cut short halfway through a frame.
std::string cutLog() {
  std::string log = readBytes(kSaves / "killed-with-log.sqlite-wal");
  return log.substr(0, log.size() / 2 + 100);
}

TEST(DamageBesideTheStore, NeverTakesAwayAnAcknowledgedWrite) {
  const std::vector<BesideCase> cases = {
      {"empty log", "-wal", [] { return std::string(); }},
      {"garbage log", "-wal", [] { return garbage(9000); }},
      {"log of an earlier version cut short", "-wal", cutLog},
      {"whole log of another store", "-wal",
       [] { return readBytes(kSaves / "killed-with-log.sqlite-wal"); }},
      {"empty journal", "-journal", [] { return std::string(); }},
      {"garbage journal", "-journal", [] { return garbage(5000); }},
      {"shared-memory file of garbage", "-shm", [] { return garbage(32768); }},
  };
  for (const BesideCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    {
      auto prefs = openWithoutNotice(file);
      for (const SavedValue& saved : kSaved) prefs->set(saved.key, {saved.type, saved.value});
      Preferences::Transaction win(*prefs);
      prefs->setInt("LevelNo", 8);
      prefs->setInt("Keys", 0);
      win.commit();
    }
    writeBytes(file.string() + c.suffix, c.bytes());

    std::string notice;
    auto prefs = platform::openFilePreferences(file.string(), &notice);
    EXPECT_EQ(prefs->getInt("LevelNo"), 8) << notice;
    EXPECT_EQ(prefs->getInt("Keys", -1), 0);
    EXPECT_EQ(prefs->getInt("Coins"), 120);
    EXPECT_EQ(prefs->getFloat("BestR"), 3.0f);
    EXPECT_EQ(prefs->keys().size(), kSaved.size());
    // A log is never this version's own: one that holds anything is kept aside and told.
    const std::string bytes = c.bytes();
    if (c.suffix == "-wal" && !bytes.empty()) {
      EXPECT_THAT(notice, ::testing::HasSubstr("was not its own was moved to"));
      std::vector<std::string> entries = folderEntries(dir.path());
      auto stray = std::find_if(entries.begin(), entries.end(), [](const std::string& name) {
        return name.rfind("prefs.sqlite-wal.stray-", 0) == 0;
      });
      ASSERT_NE(stray, entries.end());
      EXPECT_TRUE(readBytes(dir / *stray) == bytes);
    } else {
      EXPECT_EQ(notice, "");
    }
  }
}

}  // namespace

namespace {

// A flipped bit anywhere in the pages that hold the values: the store either reads every value
// as it was written (the bit lay in unused space) or is set aside and told, never a value
// changed or gone without a word.
TEST(FlippedBits, NeverChangeAValueSilently) {
  TempDir made;
  const fs::path original = made / "prefs.sqlite";
  {
    auto prefs = openWithoutNotice(original);
    Preferences::Transaction all(*prefs);
    for (const SavedValue& saved : kSaved) prefs->set(saved.key, {saved.type, saved.value});
    prefs->setFloat("BestR", 2.5f);
    prefs->setRecord(3, {41.25, 1});
    all.commit();
  }
  const std::string bytes = readBytes(original);
  const size_t pageSize = 4096;
  ASSERT_EQ(bytes.size() % pageSize, 0u);
  int flips = 0, told = 0, unchanged = 0;
  for (size_t page = 1; page < bytes.size() / pageSize; ++page) {
    // The page header and the end of the page, where the rows are.
    std::vector<size_t> offsets;
    for (size_t i = 0; i < 24; ++i) offsets.push_back(page * pageSize + i);
    for (size_t i = pageSize - 360; i < pageSize; i += 3) offsets.push_back(page * pageSize + i);
    for (size_t offset : offsets) {
      SCOPED_TRACE("bit " + std::to_string(offset % 8) + " of byte " + std::to_string(offset));
      TempDir dir;
      const fs::path file = dir / "prefs.sqlite";
      std::string flipped = bytes;
      flipped[offset] = static_cast<char>(flipped[offset] ^ (1 << (offset % 8)));
      writeBytes(file, flipped);
      std::string notice;
      auto prefs = platform::openFilePreferences(file.string(), &notice);
      ++flips;
      if (!notice.empty()) {
        EXPECT_THAT(notice, ::testing::HasSubstr("could not be read"));
        ++told;
        continue;
      }
      ++unchanged;
      for (const SavedValue& saved : kSaved) {
        auto value = prefs->get(saved.key);
        ASSERT_TRUE(value.has_value()) << saved.key << " vanished without a word";
        EXPECT_EQ(value->type, saved.type) << saved.key;
        EXPECT_EQ(value->number, saved.key == "BestR" ? 2.5 : saved.value) << saved.key;
      }
      EXPECT_EQ(prefs->keys().size(), kSaved.size());
      const std::vector<std::pair<int, Preferences::StageRecord>> record = {{3, {41.25, 1}}};
      EXPECT_EQ(prefs->records(), record);
    }
  }
  EXPECT_GT(told, 0);
  RecordProperty("flips", flips);
  RecordProperty("told", told);
  RecordProperty("unchanged", unchanged);
}

}  // namespace
