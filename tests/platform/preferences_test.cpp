// The preferences store: the same behaviour from the memory store and the file store, values
// that outlive the program, a kill in the middle of writing, and the file store's answers to an
// unreadable file or a folder it cannot write.
#include "platform/prefs/preferences.h"
#include "platform/prefs/store_written.h"

#include "platform/store_files.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace store_test;
using platform::Preferences;
using ::testing::HasSubstr;
using ::testing::Not;
using Type = Preferences::Type;

// ---------------------------------------------------------------------------------------------
// One behaviour, two stores.

class StoreUnderTest {
 public:
  // The fixture deletes the stores through a pointer to this base.
  virtual ~StoreUnderTest() = default;
  virtual Preferences& prefs() = 0;
  // What a restart of the program does to the store: nothing in memory; the file store is
  // closed and opened again from its file.
  virtual void restart() = 0;
};

class MemoryStore final : public StoreUnderTest {
 public:
  Preferences& prefs() override { return *prefs_; }
  void restart() override {}

 private:
  std::unique_ptr<Preferences> prefs_ = platform::makeMemoryPreferences();
};

class FileStore final : public StoreUnderTest {
 public:
  // The members are initialised in the order they are declared, so the folder and the file's path
  // exist before the body opens the store.
  FileStore() { prefs_ = openWithoutNotice(file_); }
  Preferences& prefs() override { return *prefs_; }
  void restart() override {
    // Closes the store before opening it again. With the assignment alone, the new store would be
    // opened while the old one still held the file.
    prefs_.reset();
    prefs_ = openWithoutNotice(file_);
  }

 private:
  // Declared first and so destroyed last: the store is closed before its folder is removed.
  TempDir dir_;
  fs::path file_ = dir_ / "prefs.sqlite";
  std::unique_ptr<Preferences> prefs_;
};

struct StoreKind {
  std::string name;
  // A factory and not a finished store, because the parameter is shared by the whole suite while
  // each test needs an empty store of its own.
  std::function<std::unique_ptr<StoreUnderTest>()> make;
};
// GoogleTest finds this by argument-dependent lookup and prints the name for a failed case instead
// of the raw bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* out) {
  *out << kind.name;
}

class PreferencesBehaviour : public ::testing::TestWithParam<StoreKind> {
 protected:
  std::unique_ptr<StoreUnderTest> store_ = GetParam().make();
  Preferences& prefs() { return store_->prefs(); }
};

TEST_P(PreferencesBehaviour, AbsentKeyReadsAsTheGivenValue) {
  EXPECT_FALSE(prefs().has("LevelNo"));
  // get() tells an absent key from a stored zero; getInt() and getFloat() cannot unless the caller
  // gives a fallback.
  EXPECT_EQ(prefs().get("LevelNo"), std::nullopt);
  EXPECT_EQ(prefs().getInt("LevelNo"), 0);
  EXPECT_EQ(prefs().getInt("LevelNo", 1), 1);
  EXPECT_EQ(prefs().getFloat("BestR"), 0.0f);
  EXPECT_EQ(prefs().getFloat("BestR", 2.5f), 2.5f);
  // Reading with a fallback must not store the fallback.
  EXPECT_TRUE(prefs().keys().empty());
}

TEST_P(PreferencesBehaviour, ValueAndTypeReadBackAsWrittenBeforeAndAfterRestart) {
  // `asInt` and `asFloat` are what the two getters must return whatever type was stored: an int
  // widens to float, and a float is cut toward zero or held at the limits of int.
  struct Case {
    std::string key;
    Preferences::Value stored;
    int asInt;
    float asFloat;
  };
  // Far above the largest int, so getInt() must answer with that largest int. Negative infinity
  // likewise reads as the smallest.
  const float big = 1e20f;
  const float inf = std::numeric_limits<float>::infinity();
  const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  const std::vector<Case> cases = {
      {"LevelNo", {Type::Int, 8}, 8, 8.0f},
      {"Coins", {Type::Int, -40}, -40, -40.0f},
      {"IntMax", {Type::Int, hi}, hi, static_cast<float>(hi)},
      {"IntMin", {Type::Int, lo}, lo, static_cast<float>(lo)},
      // A whole float stays a float: its type is what was written, not what it looks like.
      {"BestR", {Type::Float, 3.0}, 3, 3.0f},
      {"Up", {Type::Float, 2.9f}, 2, 2.9f},
      {"Down", {Type::Float, -2.9f}, -2, -2.9f},
      {"Huge", {Type::Float, big}, hi, big},
      {"MinusInf", {Type::Float, -inf}, lo, -inf},
  };
  for (const Case& c : cases) prefs().set(c.key, c.stored);
  // The first pass reads what was just written, the second what came back after a restart. The
  // restart at the end of the second pass has nothing after it to check.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.key + (pass ? " after restart" : ""));
      std::optional<Preferences::Value> value = prefs().get(c.key);
      ASSERT_TRUE(value.has_value());
      EXPECT_EQ(value->type, c.stored.type);
      // The fallback 99 is no case's expected value, so a key that got lost cannot pass as a
      // match.
      EXPECT_EQ(prefs().getInt(c.key, 99), c.asInt);
      EXPECT_EQ(prefs().getFloat(c.key, 99), c.asFloat);
    }
    store_->restart();
  }
}

TEST_P(PreferencesBehaviour, WriteReplacesValueAndType) {
  prefs().setInt("BestR", 3);
  prefs().setFloat("BestR", 4.5f);
  EXPECT_EQ(prefs().get("BestR")->type, Type::Float);
  EXPECT_EQ(prefs().getFloat("BestR"), 4.5f);
  prefs().setInt("BestR", 7);
  // Only the last of the three writes may survive; neither the float nor the first int may come
  // back from the file.
  store_->restart();
  EXPECT_EQ(prefs().get("BestR")->type, Type::Int);
  EXPECT_EQ(prefs().getInt("BestR"), 7);
  // One entry, not one for each type the key has had.
  EXPECT_EQ(prefs().keys(), std::vector<std::string>{"BestR"});
}

TEST_P(PreferencesBehaviour, KeysAreExactBytesListedInByteOrder) {
  prefs().setInt("Coins", 5);
  // Neither a change of case nor a trailing space finds the stored key, so keys are compared
  // without folding or trimming.
  EXPECT_EQ(prefs().getInt("coins", -1), -1);
  EXPECT_EQ(prefs().getInt("Coins ", -1), -1);
  prefs().setInt("coins", 9);
  // Key text is data, never part of a statement.
  const std::string hostile = "x'); DROP TABLE prefs; --";
  prefs().setInt(hostile, 1);
  prefs().setInt("", 2);
  // The literal is split because a hex escape takes in every hex digit that follows it, and a, d
  // and e are hex digits.
  prefs().setFloat(
      "Fa\xC3\xA7"
      "ade",
      0.25f);
  store_->restart();
  EXPECT_EQ(prefs().getInt("Coins"), 5);
  EXPECT_EQ(prefs().getInt("coins"), 9);
  EXPECT_EQ(prefs().getInt(hostile), 1);
  EXPECT_EQ(prefs().getInt("", -1), 2);
  EXPECT_EQ(prefs().getFloat("Fa\xC3\xA7"
                             "ade"),
            0.25f);
  // Bytes decide the order, not a language's alphabet: C (0x43) and F (0x46) come before c (0x63),
  // and c before x (0x78).
  EXPECT_EQ(prefs().keys(), (std::vector<std::string>{"", "Coins",
                                                      "Fa\xC3\xA7"
                                                      "ade",
                                                      "coins", hostile}));
}

TEST_P(PreferencesBehaviour, ClearLeavesEveryKeyAbsent) {
  prefs().setInt("LevelNo", 12);
  prefs().setFloat("BestR", 2);
  prefs().clear();
  store_->restart();
  EXPECT_TRUE(prefs().keys().empty());
  EXPECT_EQ(prefs().getInt("LevelNo", 1), 1);
  // A cleared store must stay usable, not only empty.
  prefs().setInt("LevelNo", 2);
  EXPECT_EQ(prefs().getInt("LevelNo"), 2);
}

TEST_P(PreferencesBehaviour, RefusesAValueItCouldNotReadBackAndKeepsTheOldOne) {
  // NaN is refused as a float. As an int, 2.5 has a fraction, and 3e9 and -3e9 lie outside the
  // range of a 32-bit int, which ends near 2.147e9.
  const std::vector<Preferences::Value> refused = {
      {Type::Float, std::nan("")},
      {Type::Int, 2.5},
      {Type::Int, 3e9},
      {Type::Int, -3e9},
  };
  prefs().setInt("Coins", 40);
  for (const Preferences::Value& value : refused) {
    SCOPED_TRACE(value.number);
    try {
      // Must throw before anything is stored; the checks after the loop would find a value that
      // slipped in first and was refused afterwards.
      prefs().set("Coins", value);
      ADD_FAILURE() << "stored a value that cannot be read back";
    } catch (const std::invalid_argument& error) {
      // The message has to name the key, so that the failing call can be found from the text
      // alone.
      EXPECT_THAT(error.what(), HasSubstr("\"Coins\""));
    }
  }
  store_->restart();
  EXPECT_EQ(prefs().get("Coins")->type, Type::Int);
  EXPECT_EQ(prefs().getInt("Coins"), 40);
}

TEST_P(PreferencesBehaviour, ATransactionCommitsItsWritesTogetherAndTellsTheListenerOnce) {
  int commits = 0;
  prefs().setCommitListener([&] { ++commits; });
  prefs().setInt("Keys", 2);
  EXPECT_EQ(commits, 1) << "a write outside a transaction is a commit of its own";
  {
    Preferences::Transaction win(prefs());
    prefs().setInt("LevelNo", 8);
    prefs().setInt("Keys", 0);
    {
      // A transaction inside another joins it.
      Preferences::Transaction inner(prefs());
      prefs().setInt("LootKeys", 3);
      inner.commit();
    }
    EXPECT_EQ(prefs().getInt("Keys", -1), 0) << "the transaction reads its own writes";
    EXPECT_EQ(commits, 1) << "nothing is committed before the outermost commit";
    win.commit();
  }
  EXPECT_EQ(commits, 2);
  store_->restart();
  EXPECT_EQ(prefs().getInt("LevelNo"), 8);
  EXPECT_EQ(prefs().getInt("Keys", -1), 0);
  EXPECT_EQ(prefs().getInt("LootKeys"), 3);
}

TEST_P(PreferencesBehaviour, ATransactionLeftWithoutCommitUndoesEveryWriteAndTellsNobody) {
  prefs().setInt("Coins", 40);
  int commits = 0;
  prefs().setCommitListener([&] { ++commits; });
  auto giveUpHalfway = [&](bool inner) {
    Preferences::Transaction box(prefs());
    prefs().setInt("Coins", 55);
    prefs().setFloat("BestR", 1);
    if (inner) {
      Preferences::Transaction nested(prefs());
      prefs().setInt("UnlockedCH", 1);
      // Left without commit: the whole of the outer transaction goes.
    }
    if (!inner) prefs().set("Coins", {Type::Int, 2.5});  // refused: throws
    box.commit();
  };
  EXPECT_THROW(giveUpHalfway(false), std::invalid_argument);
  EXPECT_THROW(giveUpHalfway(true), std::logic_error);
  EXPECT_EQ(commits, 0);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(prefs().getInt("Coins"), 40);
    EXPECT_FALSE(prefs().has("BestR"));
    EXPECT_FALSE(prefs().has("UnlockedCH"));
    store_->restart();
  }
  // The store takes the next action as usual.
  prefs().setCommitListener([&] { ++commits; });
  Preferences::Transaction next(prefs());
  prefs().setInt("Coins", 60);
  next.commit();
  EXPECT_EQ(prefs().getInt("Coins"), 60);
  EXPECT_EQ(commits, 1);
}

TEST_P(PreferencesBehaviour, StageRecordsStandApartFromTheKeysAndGoWithTheirTransaction) {
  using Record = Preferences::StageRecord;
  EXPECT_FALSE(prefs().record(3).has_value());
  prefs().setRecord(7, {37.04, 2});
  prefs().setRecord(3, {20.5, 1});
  prefs().setRecord(7, {36.5, 1});
  EXPECT_TRUE(prefs().keys().empty()) << "records are no keys";
  {
    // A win left halfway takes its record with it.
    Preferences::Transaction win(prefs());
    prefs().setInt("LevelNo", 4);
    prefs().setRecord(3, {1, 1});
    prefs().setRecord(9, {1, 1});
  }
  int commits = 0;
  prefs().setCommitListener([&] { ++commits; });
  prefs().setRecord(12, {0, 5});
  EXPECT_EQ(commits, 1);
  store_->restart();
  EXPECT_FALSE(prefs().has("LevelNo"));
  EXPECT_EQ(prefs().record(7), (Record{36.5, 1}));
  const std::vector<std::pair<int, Record>> all = {{3, {20.5, 1}}, {7, {36.5, 1}}, {12, {0, 5}}};
  EXPECT_EQ(prefs().records(), all);
  // A time or place no race gives is refused, and the record stays.
  for (Record bad : {Record{std::nan(""), 1}, Record{INFINITY, 1}, Record{-0.02, 1}, Record{3, 0}})
    EXPECT_THROW(prefs().setRecord(7, bad), std::invalid_argument);
  EXPECT_EQ(prefs().record(7), (Record{36.5, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PreferencesBehaviour,
    ::testing::Values(StoreKind{"Memory", [] { return std::make_unique<MemoryStore>(); }},
                      StoreKind{"File", [] { return std::make_unique<FileStore>(); }}),
    [](const ::testing::TestParamInfo<StoreKind>& kind) { return kind.param.name; });

// The browser build copies the save folder into the browser's storage from the hook of
// store_written.h. Each copy must hold whole actions, and the copy after an action that action:
// a copy between a transaction's writes holds none of it, and a commit without a copy leaves the
// browser's storage an action behind the player.
TEST(StoreWrittenHook, IsCalledOncePerDurableCommitAndItsCopyHoldsTheWholeAction) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  auto prefs = openWithoutNotice(file);
  std::vector<std::string> copies;  // the store file as the hook found it, each call
  struct Unhook {
    ~Unhook() { platform::setStoreWrittenHook(nullptr); }
  } unhook;
  platform::setStoreWrittenHook([&] { copies.push_back(readBytes(file)); });
  auto contents = [](Preferences& p) {
    std::string text;
    for (const std::string& key : p.keys())
      text += key + "=" + std::to_string(p.getFloat(key)) + " ";
    for (const auto& [stage, r] : p.records())
      text += "stage " + std::to_string(stage) + ": " + std::to_string(r.bestTime) + " s, place " +
              std::to_string(r.bestPlace) + " ";
    return text;
  };
  const std::vector<std::pair<std::string, std::function<void()>>> actions = {
      {"a lone write", [&] { prefs->setInt("Coins", 40); }},
      {"a win",
       [&] {
         Preferences::Transaction win(*prefs);
         prefs->setInt("LevelNo", 2);
         prefs->setInt("Keys", 0);
         prefs->setInt("LootKeys", 3);
         prefs->setRecord(1, {30.5, 1});
         win.commit();
       }},
      {"a record alone",
       [&] {
         prefs->setRecord(2, {41, 3});
       }},
      {"a clear", [&] { prefs->clear(); }},
  };
  for (const auto& [name, play] : actions) {
    SCOPED_TRACE(name);
    copies.clear();
    play();
    ASSERT_EQ(copies.size(), 1u) << "one copy, after the commit";
    TempDir copyDir;
    writeBytes(copyDir / "prefs.sqlite", copies.back());
    EXPECT_EQ(contents(*openWithoutNotice(copyDir / "prefs.sqlite")), contents(*prefs));
  }
  {
    copies.clear();
    Preferences::Transaction givenUp(*prefs);
    prefs->setInt("Coins", 99);
  }
  EXPECT_TRUE(copies.empty()) << "a transaction undone is no commit";
}

TEST(PreferencesTypeName, NamesTheTypesAsTheConsoleWritesThem) {
  EXPECT_EQ(platform::typeName(Type::Int), "int");
  EXPECT_EQ(platform::typeName(Type::Float), "float");
  EXPECT_EQ(platform::parseTypeName("float"), Type::Float);
  EXPECT_EQ(platform::parseTypeName("int"), Type::Int);
  // Parsing is case-sensitive, and an unknown name gives no value rather than a default type.
  EXPECT_EQ(platform::parseTypeName("Int"), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// A kill in the middle of writing.

struct Report {
  // Sent through the pipe as raw bytes. Both ends are the same program after a fork, so size and
  // layout agree.
  std::int32_t slot;
  std::int32_t value;
};
constexpr int kSlots = 8;  // slot 7 is the float key "BestR", the others ints "k0".."k6"

std::string slotKey(int slot) {
  return slot == kSlots - 1 ? "BestR" : "k" + std::to_string(slot);
}

// The writer: value i goes to slot i % kSlots, and is reported only once set() has returned.
[[noreturn]] void writeUntilKilled(const fs::path& file, int first, int reportFd) {
  try {
    // Opened here, after the fork, because an SQLite connection must not be carried from a parent
    // process into its child.
    auto prefs = platform::openFilePreferences(file.string());
    for (int i = first;; ++i) {
      // The values go round the slots: 1000000 is divisible by 8 and goes to slot 0, 1000007 to
      // slot 7 as 1000007.5. A float holds halves exactly up to 8388608, so the values written
      // here lose nothing.
      int slot = i % kSlots;
      if (slot == kSlots - 1)
        prefs->setFloat(slotKey(slot), static_cast<float>(i) + 0.5f);
      else
        prefs->setInt(slotKey(slot), i);
      Report report{slot, i};
      // Leaves by _exit() so that the forked copy of the test program runs no destructors or exit
      // handlers. The code tells the causes apart in the parent's message: 4 for a failed report,
      // 3 for an exception.
      if (::write(reportFd, &report, sizeof report) != sizeof report) ::_exit(4);
    }
  } catch (...) {
    ::_exit(3);
  }
}

TEST(FilePreferencesKill, SigkillWhileWritingKeepsEveryReportedWriteAndTheFileOpens) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  // Three rounds on the same file: each writer starts on the file its killed predecessor left.
  const int killAfter[] = {5, 60, 240};
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    // The parent learns what was stored only through this pipe. What the child has written into it
    // stays readable after the child is killed.
    ASSERT_EQ(::pipe(fds), 0);
    const int first = (round + 1) * 1000000;  // rises across rounds, so older values lose
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      // Does not return, so the child never reaches the parent's half of the loop.
      writeUntilKilled(file, first, fds[1]);
    }
    ::close(fds[1]);

    std::map<int, int> lastReported;
    // Starting one below `first` makes the in-flight value computed later come out as `first` if
    // nothing was reported.
    int reports = 0, lastValue = first - 1;
    // A read may end in the middle of a report. With 20 bytes waiting and 8 to a report, two are
    // taken and 4 bytes stay here for the next read.
    std::string pending;
    bool killed = false;
    char buffer[4096];
    // Ends when read() returns 0, which needs every write end closed. The parent has closed its
    // own copy above, so only the child's death is left to wait for.
    for (;;) {
      ssize_t got = ::read(fds[0], buffer, sizeof buffer);
      if (got <= 0) break;  // the writer is gone and everything it reported has been read
      pending.append(buffer, static_cast<size_t>(got));
      while (pending.size() >= sizeof(Report)) {
        Report report;
        // Copied out instead of cast, since the bytes in the string need not be aligned for a
        // Report.
        std::memcpy(&report, pending.data(), sizeof report);
        pending.erase(0, sizeof report);
        lastReported[report.slot] = report.value;
        lastValue = report.value;
        ++reports;
      }
      // Kills once and goes on reading. Reports that were already in the pipe still count as
      // promises, so the total may end well above the threshold.
      if (!killed && reports >= killAfter[round]) {
        ::kill(child, SIGKILL);
        killed = true;
      }
    }
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Any other ending means that the writer failed before the kill, and the round would have
    // tested nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself with status " << status;
    ASSERT_GE(reports, killAfter[round]);

    // At most one write can have landed without being reported: the one after the last report.
    const int unreported = lastValue + 1;
    auto prefs = openWithoutNotice(file);
    // Slots without a report in this round are left out. The first round is only sure to report
    // slots 0 to 4 before the kill.
    for (const auto& [slot, value] : lastReported) {
      SCOPED_TRACE(slotKey(slot));
      std::optional<Preferences::Value> stored = prefs->get(slotKey(slot));
      ASSERT_TRUE(stored.has_value());
      Type expectedType = slot == kSlots - 1 ? Type::Float : Type::Int;
      EXPECT_EQ(stored->type, expectedType);
      double reported = slot == kSlots - 1 ? value + 0.5 : value;
      double inFlight = slot == kSlots - 1 ? unreported + 0.5 : unreported;
      // In the slot of the write in flight both outcomes are right: the kill came before the value
      // was committed, or after that but before the report.
      if (unreported % kSlots == slot)
        EXPECT_TRUE(stored->number == reported || stored->number == inFlight) << stored->number;
      else
        EXPECT_EQ(stored->number, reported);
    }
    // The recovered store must take writes too. The key is none of the slot keys, so it does not
    // disturb the next round.
    prefs->setInt("AfterKill", round);
    EXPECT_EQ(prefs->getInt("AfterKill", -1), round);
  }
}

// ---------------------------------------------------------------------------------------------
// A file that cannot be read as a store.

// Runs SQL on a database file with SQLite directly, to make files this program would not.
// With `leaveLog`, the changes stay in the "-wal" log as a killed program leaves them.

void makeStore(const fs::path& file, int levelNo) {
  // The store closes on return, so the cases can work on the file with SQLite or as plain bytes.
  auto prefs = openWithoutNotice(file);
  prefs->setInt("LevelNo", levelNo);
  prefs->setFloat("BestR", 3);
}

struct UnreadableCase {
  std::string name;
  std::function<void(const fs::path& file)> make;
};
void PrintTo(const UnreadableCase& c, std::ostream* out) {
  *out << c.name;
}

class UnreadableStoreFile : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableStoreFile, IsSetAsideWholeWithOneLineNoticeAndAFreshStoreIsUsed) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  GetParam().make(file);
  const std::string original = readBytes(file);
  // Also catches a case whose preparation failed, since a missing file reads as empty.
  ASSERT_FALSE(original.empty());
  const fs::path log = dir / "prefs.sqlite-wal";
  // Noted before the store is opened, since opening may create or remove a log. Only the cases
  // that leave one behind get the log checks further down.
  const bool hadLog = fs::exists(log);
  const std::string originalLog = hadLog ? readBytes(log) : "";

  std::string notice;
  auto prefs = platform::openFilePreferences(file.string(), &notice);

  // The store in use is a fresh one, and it takes writes.
  EXPECT_TRUE(prefs->keys().empty());
  // makeStore() wrote 5, so the fallback 1 shows that nothing was carried over from the old file.
  EXPECT_EQ(prefs->getInt("LevelNo", 1), 1);
  prefs->setInt("LevelNo", 1);

  // The old file is beside it under a new name, byte for byte.
  std::vector<fs::path> aside;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (name.rfind("prefs.sqlite.corrupt-", 0) == 0) aside.push_back(entry.path());
  }
  // Only the store itself here; its side files are checked below.
  std::erase_if(aside, [](const fs::path& p) {
    std::string name = p.filename().string();
    return name.ends_with("-wal") || name.ends_with("-shm");
  });
  ASSERT_EQ(aside.size(), 1u);
  // MatchesRegex must match the whole name, so nothing may follow the last six digits.
  EXPECT_THAT(aside[0].filename().string(),
              ::testing::MatchesRegex("prefs\\.sqlite\\.corrupt-[0-9]{8}-[0-9]{6}"));
  // Compared with the bytes read before opening: neither the attempt to read the file nor the move
  // may have changed it.
  EXPECT_EQ(readBytes(aside[0]), original);
  // Its log goes with it, untouched: replayed into the fresh store it would bring the damage.
  if (hadLog) {
    const fs::path asideLog = aside[0].string() + "-wal";
    ASSERT_TRUE(fs::exists(asideLog));
    EXPECT_EQ(readBytes(asideLog), originalLog);
  }

  // One line that names both files.
  EXPECT_THAT(notice, Not(HasSubstr("\n")));
  // The quotes belong to the expected text, so the path must stand in the notice whole and marked
  // off.
  EXPECT_THAT(notice, HasSubstr("\"" + file.string() + "\""));
  EXPECT_THAT(notice, HasSubstr("\"" + aside[0].string() + "\""));

  // The fresh store is a readable store from now on.
  prefs.reset();
  // Opening again also checks that the notice does not repeat on the next start.
  EXPECT_EQ(openWithoutNotice(file)->getInt("LevelNo"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableStoreFile,
    ::testing::Values(UnreadableCase{"GarbageBytes",
                                     [](const fs::path& file) {
                                       std::string bytes = "these are not preferences\n";
                                       for (int i = 0; i < 5000; ++i)
                                         bytes.push_back(static_cast<char>(i * 37));
                                       writeBytes(file, bytes);
                                     }},
                      UnreadableCase{"AnotherProgramsDatabase",
                                     [](const fs::path& file) {
                                       runSql(file,
                                              "CREATE TABLE scores (name TEXT, points INT);"
                                              "INSERT INTO scores VALUES ('a', 1);");
                                     }},
                      UnreadableCase{
                          "GarbageBesideALog",
                          [](const fs::path& file) {
                            makeStore(file, 5);
                            runSql(file, "UPDATE prefs SET value = 6 WHERE key = 'LevelNo';", true);
                            writeBytes(file, std::string(8192, '\x07'));
                          }},
                      UnreadableCase{"UnknownFormatVersionInTheLog",
                                     [](const fs::path& file) {
                                       makeStore(file, 5);
                                       runSql(file, "PRAGMA user_version = 9;", true);
                                     }},
                      UnreadableCase{"UnknownFormatVersion",
                                     [](const fs::path& file) {
                                       makeStore(file, 5);
                                       runSql(file, "PRAGMA user_version = 9;");
                                     }},
                      UnreadableCase{"DamagedPage",
                                     [](const fs::path& file) {
                                       makeStore(file, 5);
                                       // Page 2 holds the values: overwrite its b-tree header.
                                       std::string bytes = readBytes(file);
                                       ASSERT_GE(bytes.size(), 8192u);
                                       for (size_t i = 4096; i < 4096 + 64; ++i) bytes[i] = '\xFF';
                                       writeBytes(file, bytes);
                                     }},
                      UnreadableCase{"CutShort",
                                     [](const fs::path& file) {
                                       makeStore(file, 5);
                                       fs::resize_file(file, 4096 + 10);
                                     }}),
    [](const ::testing::TestParamInfo<UnreadableCase>& unreadable) {
      return unreadable.param.name;
    });

TEST(FilePreferences, StoresWithoutTheRecordsTableOrWithARecordNoRaceSetKeepEverythingElse) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  // A store made before the records table (by the version before): it gets one.
  fs::copy_file(
      fs::path(ROOFTOP_TEST_ASSETS) / ".." / "tests" / "platform" / "saves" / "closed.sqlite",
      file);
  auto prefs = openWithoutNotice(file);
  EXPECT_EQ(prefs->getInt("LevelNo"), 7);
  EXPECT_TRUE(prefs->records().empty());
  prefs->setRecord(6, {41.2, 3});
  prefs.reset();
  // A time no race gives, written by another program (without the row's checksum): the store
  // is set aside and told, and every value and record whose checksum holds is kept.
  runSql(file, "INSERT INTO records (stage, best_time, best_place) VALUES (4, 9e999, 1);");
  std::string notice;
  prefs = platform::openFilePreferences(file.string(), &notice);
  EXPECT_THAT(notice, HasSubstr("the record of stage 4"));
  EXPECT_THAT(notice, HasSubstr("keeping its 9 values"));
  EXPECT_EQ(prefs->getInt("LevelNo"), 7);
  EXPECT_FALSE(prefs->record(4).has_value());
  const std::vector<std::pair<int, Preferences::StageRecord>> kept = {{6, {41.2, 3}}};
  EXPECT_EQ(prefs->records(), kept);
}

TEST(FilePreferences, SettingAsideTwiceKeepsBothEarlierFilesAndTheirSideFiles) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  writeBytes(file, std::string(3000, 'A'));
  // A log left by an earlier store must not be replayed into the fresh one.
  writeBytes(dir / "prefs.sqlite-wal", std::string(600, 'W'));
  std::string firstNotice, secondNotice;
  // The store is a temporary that is closed at the end of this statement, so the next line can
  // overwrite its file.
  platform::openFilePreferences(file.string(), &firstNotice)->setInt("Coins", 3);
  writeBytes(file, std::string(3000, 'B'));
  // Runs moments after the first open, so the name for the second set-aside file must not collide
  // with the first and replace it.
  auto prefs = platform::openFilePreferences(file.string(), &secondNotice);
  EXPECT_TRUE(prefs->keys().empty());

  std::map<std::string, std::string> aside;  // name -> bytes
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos) aside[name] = readBytes(entry.path());
  }
  // Three and not four: the second damaged file had no log beside it.
  ASSERT_EQ(aside.size(), 3u) << "two set-aside stores and the first one's log";
  std::vector<std::string> mains, logs;
  for (const auto& [name, bytes] : aside)
    (name.size() > 4 && name.substr(name.size() - 4) == "-wal" ? logs : mains).push_back(bytes);
  // The map sorts by file name, and the test does not depend on how the two names sort, so either
  // order is accepted.
  EXPECT_THAT(mains,
              ::testing::UnorderedElementsAre(std::string(3000, 'A'), std::string(3000, 'B')));
  EXPECT_THAT(logs, ::testing::ElementsAre(std::string(600, 'W')));
  EXPECT_NE(firstNotice, secondNotice) << "each notice names its own new file";
}

// ---------------------------------------------------------------------------------------------
// A folder or file that cannot be written.

// Runs `body` in a child process that permission bits bind (root ignores them), and returns
// what it reports.
std::string inUnprivilegedChild(const std::function<std::string()>& body) {
  // The result has to come back through a pipe, because a forked child changes only its own copy
  // of memory. For the same reason a failed expectation inside `body` would be lost; it should
  // return text for the parent to check.
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    std::string report;
    // Groups are dropped before the user, since a process that has given up root may no longer
    // change its groups. A run that is not root skips all this, as the permission bits already
    // bind it.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      report = "could not drop privileges";
    else
      report = body();
    // The child leaves with _exit() either way. Its copies of the test's objects are never
    // destroyed, so its TempDir does not delete the folder the parent is still using.
    if (::write(fds[1], report.data(), report.size()) < 0) ::_exit(2);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string report;
  char buffer[512];
  ssize_t got;
  // Reads to the end before waiting for the child. Waiting first could hang if a report filled the
  // pipe.
  while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0)
    report.append(buffer, static_cast<size_t>(got));
  ::close(fds[0]);
  ::waitpid(child, nullptr, 0);
  return report;
}

TEST(FilePreferences, FolderThatCannotBeMadeGivesAnErrorNamingIt) {
  TempDir dir;
  writeBytes(dir / "blocker", "a file where a folder should be");
  // No folder can be made under a regular file, not even by root, so this case needs no change of
  // user.
  const fs::path folder = dir / "blocker" / "rooftop-race";
  std::string error = openErrorOf(folder / "prefs.sqlite");
  EXPECT_THAT(error, HasSubstr("\"" + folder.string() + "\""));
  EXPECT_EQ(readBytes(dir / "blocker"), "a file where a folder should be");
}

TEST(FilePreferences, UnwritableFolderOrFileGivesAnErrorAndLeavesTheStoreAlone) {
  struct Case {
    std::string name;
    mode_t folderMode;
    mode_t fileMode;
    std::string expected;  // part of the message besides the path
  };
  // Each case takes away one permission and leaves the other place open to its owner, so the
  // message shows which of the two the store found at fault.
  const std::vector<Case> cases = {
      {"read-only folder", 0555, 0644, "folder"},
      {"read-only file", 0777, 0444, "cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // mkdtemp() makes the folder private to its owner. The child may run as another user and could
    // not even reach the store without this.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const fs::path folder = dir / "data";
    const fs::path file = folder / "prefs.sqlite";
    fs::create_directory(folder);
    makeStore(file, 42);
    // Taken after makeStore() has closed the file and before the modes change, so a later
    // difference can only come from the failed open.
    const std::string before = readBytes(file);
    const std::vector<std::string> entries = folderEntries(folder);
    ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

    std::string error = inUnprivilegedChild([&] { return openErrorOf(file); });

    // Given back before the checks: the reopen below must be able to write, and TempDir must be
    // able to empty the folder.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    EXPECT_THAT(error, HasSubstr(c.expected));
    // With the folder closed the message must name the folder, otherwise the file.
    EXPECT_THAT(error, HasSubstr(c.folderMode == 0555 ? folder.string() : file.string()));
    EXPECT_EQ(folderEntries(folder), entries) << "nothing moved aside or left behind";
    EXPECT_EQ(readBytes(file), before);
    // Once the permissions are back, the old value is still there and no notice appears.
    EXPECT_EQ(openWithoutNotice(file)->getInt("LevelNo"), 42);
  }
}

TEST(FilePreferences, PathThatIsAFolderIsAnErrorNotSetAside) {
  TempDir dir;
  fs::create_directory(dir / "prefs.sqlite");
  EXPECT_THAT(openErrorOf(dir / "prefs.sqlite"), HasSubstr("is not a file"));
  EXPECT_TRUE(fs::is_directory(dir / "prefs.sqlite"));
  // No renamed folder and no fresh store beside it.
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"prefs.sqlite"});
}

TEST(FilePreferences, MissingFoldersAreMade) {
  TempDir dir;
  // Two levels are missing, so making only the last folder would not be enough.
  const fs::path file = dir / "share" / "rooftop-race" / "prefs.sqlite";
  openWithoutNotice(file)->setInt("Coins", 7);
  EXPECT_EQ(openWithoutNotice(file)->getInt("Coins"), 7);
}

// ---------------------------------------------------------------------------------------------
// Damaged stores: each is set aside byte for byte with its logs, and the game saves again on a
// fresh store that keeps what could be read safely.

const std::vector<std::pair<std::string, int>> kProgress = {
    {"LevelNo", 7},    {"Coins", 120},  {"Keys", 2},         {"UnlockedCH", 3},
    {"UnlockedTr", 1}, {"Selected", 2}, {"Selectedbrec", 1}, {"rate", 1}};

void makeProgress(const fs::path& file) {
  // Eight ints from the table and one float make nine values, the count that the notice must give
  // when they are carried over.
  auto prefs = openWithoutNotice(file);
  for (const auto& [key, value] : kProgress) prefs->setInt(key, value);
  prefs->setFloat("BestR", 3.5f);
}

void changeByte(const fs::path& file, size_t offset, char value) {
  std::string bytes = readBytes(file);
  // A file shorter than expected fails here instead of being written past its end.
  ASSERT_LT(offset, bytes.size());
  bytes[offset] = value;
  writeBytes(file, bytes);
}

// The state a program killed in the middle of a transaction leaves: the file with the
// transaction's first page written over, and the journal that restores it.
void leaveHotJournal(const fs::path& file) {
  // Enough rows for the change to spill out of a one-page cache into the file.
  runSql(file,
         "PRAGMA journal_mode = DELETE;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
         "INSERT INTO prefs (key, type, value) SELECT 'filler ' || i, 'int', i FROM n;");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA cache_size = 1; BEGIN IMMEDIATE;"
                         "UPDATE prefs SET value = value + 100 WHERE type = 'int';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const fs::path journal = file.string() + "-journal";
  ASSERT_TRUE(fs::exists(journal));
  const std::string bytes = readBytes(file), log = readBytes(journal);
  sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  writeBytes(file, bytes);
  writeBytes(journal, log);
}

struct DamageCase {
  std::string name;
  std::function<void(const fs::path& file)> damage;
  bool keepsProgress;  // the values could be read safely and are carried over
};
void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.name;
}

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, IsSetAsideByteForByteAndTheGameSavesAgain) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  makeProgress(file);
  GetParam().damage(file);
  std::map<std::string, std::string> before;  // every file of the store's family, by suffix
  // The "-shm" file is left out: it is only an index that SQLite can rebuild from the log.
  for (const char* suffix : {"", "-wal", "-journal"})
    if (fs::exists(file.string() + suffix)) before[suffix] = readBytes(file.string() + suffix);

  std::string notice;
  auto prefs = platform::openFilePreferences(file.string(), &notice);
  EXPECT_THAT(notice, HasSubstr("could not be read"));
  EXPECT_THAT(notice, Not(HasSubstr("\n")));

  std::string aside;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    // The side files carry the same prefix, so they are filtered out to leave the path of the
    // store file itself. The loop below adds each suffix to it.
    if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && !name.ends_with("-wal") &&
        !name.ends_with("-journal") && !name.ends_with("-shm"))
      aside = entry.path().string();
  }
  ASSERT_FALSE(aside.empty()) << notice;
  EXPECT_THAT(notice, HasSubstr(aside));
  for (const auto& [suffix, bytes] : before) {
    SCOPED_TRACE("aside" + suffix);
    ASSERT_TRUE(fs::exists(aside + suffix));
    // Compares inside EXPECT_TRUE so that a failure prints its message and not two whole binary
    // files.
    EXPECT_TRUE(readBytes(aside + suffix) == bytes) << "the set-aside copy is the original";
  }
  // No name may begin with this prefix, whether or not any values could be kept.
  for (const std::string& name : folderEntries(dir.path()))
    EXPECT_EQ(name.rfind(".prefs-check", 0), std::string::npos) << "left behind: " << name;

  if (GetParam().keepsProgress) {
    // The fallback -1 is no value in the table, so a key that was not carried over shows up as a
    // mismatch.
    for (const auto& [key, value] : kProgress) EXPECT_EQ(prefs->getInt(key, -1), value) << key;
    EXPECT_EQ(prefs->getFloat("BestR"), 3.5f);
    EXPECT_THAT(notice, HasSubstr("keeping its 9 values"));
  } else {
    EXPECT_TRUE(prefs->keys().empty());
    EXPECT_THAT(notice, HasSubstr("nothing in it could be read safely"));
  }
  // The game saves again, and the next start reads it quietly.
  prefs->setInt("Coins", 500);
  prefs.reset();
  // A notice here would mean that the fresh store had inherited the damage.
  auto again = openWithoutNotice(file);
  EXPECT_EQ(again->getInt("Coins"), 500);
  // The store must still take writes after being reopened, not only read well.
  again->setInt("Keys", 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStore,
    ::testing::Values(
        // The header's write version: the file reads well and refuses every write.
        DamageCase{"HeaderByteThatStopsWrites", [](const fs::path& f) { changeByte(f, 18, 3); },
                   true},
        DamageCase{"DamagedSchemaText",
                   [](const fs::path& f) {
                     std::string bytes = readBytes(f);
                     size_t at = bytes.find("CREATE TABLE prefs");
                     ASSERT_NE(at, std::string::npos);
                     bytes[at + 7] = '#';
                     writeBytes(f, bytes);
                   },
                   false},
        DamageCase{"CutShortByOneByte",
                   [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 1); }, false},
        // Writes a run acknowledged are still in the log when the file is found damaged.
        DamageCase{"AcknowledgedWritesInTheLogOfADamagedFile",
                   [](const fs::path& f) {
                     runSql(f, "UPDATE prefs SET value = 8 WHERE key = 'LevelNo';", true);
                     runSql(f, "UPDATE prefs SET value = 7 WHERE key = 'LevelNo';", true);
                     changeByte(f, 18, 3);
                   },
                   true},
        // Opening the file would replay the journal into it before the damage shows.
        DamageCase{"HotJournalBesideADamagedFile",
                   [](const fs::path& f) {
                     leaveHotJournal(f);
                     changeByte(f, 68, 0);  // the application id: not this program's store
                   },
                   false}),
    [](const ::testing::TestParamInfo<DamageCase>& damage) { return damage.param.name; });

}  // namespace
