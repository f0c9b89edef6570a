// The program's start: options, the data folder and what a failed start leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app_test_support.h"
#include "apps/folders.h"
#include "apps/start_error.h"
#include "platform/prefs/preferences.h"

namespace {

namespace fs = std::filesystem;

// One refused command line. `args` leaves out `--data-dir`, which the test adds itself, and
// `named` is searched for as plain text in the error output, so it must be spelled just as the
// message prints it, quotes included.
struct BadOption {
  std::vector<std::string> args;
  const char* named;  // what the one line must mention
};

class WrongOption : public ::testing::TestWithParam<BadOption> {};

// The data folder is added after the arguments under test and does not exist beforehand, so its
// absence afterwards shows that the options were refused before anything was created. For `--ads`,
// `--script` and `--scene` without a value, the next word is therefore `--data-dir`, and the
// message must still name the option that lacks its value.
TEST_P(WrongOption, GetsOneLineNamingItAndStatusTwo) {
  TempFolder home;
  std::vector<std::string> args = GetParam().args;
  args.push_back("--data-dir");
  args.push_back(home / "data");
  ProgramRun run = runInProcess(args, "quit\n");
  EXPECT_EQ(run.status, 2);
  ASSERT_EQ(run.errLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find(GetParam().named), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_FALSE(fs::exists(home / "data")) << "a refused command line touches nothing";
}

// 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed can hold. A repeated
// `--seed` is refused even though both values are good, so there the message names the option and
// not a value. The scene cases expect the name inside quotes.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, WrongOption,
    ::testing::Values(
        BadOption{{"--fly"}, "--fly"}, BadOption{{"extra"}, "extra"},
        BadOption{{"--seed", "abc"}, "abc"}, BadOption{{"--seed", "-1"}, "-1"},
        BadOption{{"--seed", "1.5"}, "1.5"},
        BadOption{{"--seed", "18446744073709551616"}, "18446744073709551616"},
        BadOption{{"--seed", "1", "--seed", "2"}, "--seed"}, BadOption{{"--ads", "maybe"}, "maybe"},
        BadOption{{"--ads"}, "--ads"}, BadOption{{"--headless=3"}, "headless"},
        BadOption{{"--script", "/no/such/script"}, "/no/such/script"},
        BadOption{{"--script"}, "--script"}, BadOption{{"--scene", "Nope"}, "\"Nope\""},
        BadOption{{"--scene", "demo"}, "\"demo\""},
        BadOption{{"--scene", "Loading"}, "\"Loading\""}, BadOption{{"--scene"}, "--scene"}));

TEST(AppStart, VersionAndHelpPrintAndExitZero) {
  ProgramRun version = runInProcess({"--version"});
  EXPECT_EQ(version.status, 0);
  // The literals join at compile time, so `ROOFTOP_VERSION` must be a string literal macro.
  EXPECT_EQ(version.out, "rooftop " ROOFTOP_VERSION "\n");
  ProgramRun help = runInProcess({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option :
       {"--headless", "--data-dir", "--seed", "--ads", "--script", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST(AppStart, DataFolderComesFromTheOptionThenXdgThenHome) {
  // Builds a lookup over a fixed map in place of the real environment. The inner lambda copies the
  // map, so the lookup stays valid after the argument is gone. A variable set to empty text is
  // reported as not set, which is how the empty `XDG_DATA_HOME` case below ends up at `HOME`.
  auto env = [](EnvMap vars) -> app::Environment {
    return [vars](const char* name) -> std::optional<std::string> {
      auto it = vars.find(name);
      if (it == vars.end() || it->second.empty()) return std::nullopt;
      return it->second;
    };
  };
  // `dataDir` stays unset until the last data folder check, because once it is set it wins over
  // both variables and would hide the fallbacks.
  app::Options options;
  EnvMap both{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}};
  EXPECT_EQ(app::dataFolder(options, env(both)), "/x/data/rooftop-race");
  EXPECT_EQ(app::dataFolder(options, env({{"HOME", "/home/p"}})),
            "/home/p/.local/share/rooftop-race");
  EXPECT_EQ(app::dataFolder(options, env({{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}})),
            "/home/p/.local/share/rooftop-race");
  EXPECT_EQ(app::dataFolder(options, env({{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}})),
            "/home/p/.local/share/rooftop-race")
      << "a relative XDG_DATA_HOME is ignored";
  // With no option and neither variable there is no place to fall back to, so the start fails
  // instead of choosing a folder.
  EXPECT_THROW(app::dataFolder(options, env({})), app::StartError);
  options.dataDir = "/my/dir";
  EXPECT_EQ(app::dataFolder(options, env(both)), "/my/dir");

  EXPECT_EQ(app::assetsFolder(env({{"ROOFTOP_ASSETS", "/a"}})), "/a");
  EXPECT_EQ(app::assetsFolder(env({})), ROOFTOP_SOURCE_ASSETS);
}

TEST(AppStart, DefaultDataFolderIsMadeUnderXdgDataHome) {
  TempFolder home;
  // Both variables point at folders that do not exist yet. Saving a key gives the store something
  // to hold, and the checks then show that only the `XDG_DATA_HOME` side was created.
  ProgramRun run = runInProcess({"--headless", "--script", "-"}, "prefs set Coins int 3\nquit\n",
                                {{"XDG_DATA_HOME", home / "xdg"}, {"HOME", home / "home"}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(home / "xdg/rooftop-race/prefs.sqlite"));
  EXPECT_FALSE(fs::exists(home / "home"));
}

// A store with one saved key, as a player's data folder would hold it.
std::string savedStore(const std::string& folder) {
  fs::create_directories(folder);
  // The returned handle is a temporary that is gone when this statement ends, so none is held here
  // while the bytes are read back for later comparison.
  platform::openFilePreferences(folder + "/prefs.sqlite")->setInt("LevelNo", 7);
  return readFile(folder + "/prefs.sqlite");
}

TEST(AppStart, UnusableDataFolderExitsOneWithAClearMessage) {
  TempFolder home;
  writeFile(home / "plain-file", "not a folder");
  // Two ways a folder cannot be made: the path itself is a plain file, or one of its parents is.
  for (const std::string& dir : {home / "plain-file", home / "plain-file/below"}) {
    ProgramRun run = runInProcess({"--headless", "--data-dir", dir, "--script", "-"}, "scene\n");
    EXPECT_EQ(run.status, 1) << dir;
    ASSERT_EQ(run.errLines().size(), 1u) << run.err;
    EXPECT_NE(run.err.find("data folder \"" + dir + "\" cannot be used"), std::string::npos)
        << run.err;
    EXPECT_TRUE(run.out.empty()) << "no console answer before a usable start";
  }
  EXPECT_EQ(readFile(home / "plain-file"), "not a folder");
}

TEST(AppStart, ReadOnlyDataFolderLeavesTheSavedStoreUntouched) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not bind the superuser";
  TempFolder home;
  const std::string dir = home / "data";
  const std::string before = savedStore(dir);
  // Without the write bit on the folder, files in it can still be opened but none can be created,
  // renamed or removed. The store file keeps its own permissions, so the byte comparison below is
  // what shows that it was left alone.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  ProgramRun run = runInProcess({"--headless", "--data-dir", dir, "--script", "-"}, "scene\n");
  // The permissions come back before the checks, so that the temporary folder can be emptied and
  // removed whatever the checks find.
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot be used"), std::string::npos) << run.err;
  EXPECT_EQ(readFile(dir + "/prefs.sqlite"), before);
}

TEST(AppStart, BrokenFirstSceneExitsOneNamingTheFileAndKeepsTheStore) {
  TempFolder home;
  const std::string dir = home / "data";
  const std::string before = savedStore(dir);
  fs::create_directories(home / "assets/scenes");
  // The JSON stops in the middle of an object, so the first scene cannot be parsed. The script
  // would change `LevelNo` from 7 to 1 if it were reached, which makes the unchanged store proof
  // that no command ran.
  writeFile(home / "assets/scenes/loading.json", "{\"objects\": [ {\"name\": ");
  ProgramRun run = runInProcess({"--headless", "--data-dir", dir, "--script", "-"},
                                "prefs set LevelNo int 1\n", {{"ROOFTOP_ASSETS", home / "assets"}});
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.errLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find("loading.json"), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty());
  EXPECT_EQ(readFile(dir + "/prefs.sqlite"), before);
  EXPECT_EQ(platform::openFilePreferences(dir + "/prefs.sqlite")->getInt("LevelNo"), 7);
}

TEST(AppStart, CorruptStoreGivesOneNoticeAndPlayGoesOn) {
  TempFolder home;
  const std::string dir = home / "data";
  fs::create_directories(dir);
  // 4096 equal bytes lack the header a SQLite file starts with, so the file cannot be opened as a
  // store.
  const std::string garbage(4096, '\x5a');
  writeFile(dir + "/prefs.sqlite", garbage);
  ProgramRun run = runInProcess({"--headless", "--data-dir", dir, "--script", "-"},
                                "prefs get LevelNo\nprefs set LevelNo int 3\nscene\nquit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.errLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find("could not be read"), std::string::npos) << run.err;
  std::vector<std::string> answers = run.outLines();
  // One answer for each of the four commands, `quit` included. The first reports the key as absent
  // because play goes on with an empty store.
  ASSERT_EQ(answers.size(), 4u) << run.out;
  EXPECT_EQ(answers[0], R"({"ok":true,"key":"LevelNo","absent":true})");
  // The unreadable file was set aside whole, not overwritten.
  int asideCopies = 0;
  // `rfind` with start position 0 can match only at the beginning, so this tests for a prefix and
  // leaves the rest of the name open.
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0) {
      ++asideCopies;
      EXPECT_EQ(readFile(entry.path().string()), garbage);
    }
  EXPECT_EQ(asideCopies, 1);
  EXPECT_EQ(platform::openFilePreferences(dir + "/prefs.sqlite")->getInt("LevelNo"), 3);
}

TEST(AppStart, BrokenSettingsGiveTheDefaultsWithOneNoticeAndTheSavesAreUntouched) {
  TempFolder home;
  const std::string dir = home / "data";
  fs::create_directories(dir);
  // The closing brace is missing, so the whole file fails to parse and not just one setting.
  writeFile(dir + "/settings.json", "{\"sound\": \"loud\"");
  ProgramRun run = runInProcess({"--headless", "--data-dir", dir, "--script", "-"},
                                "prefs set Coins int 9\nquit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.errLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find(dir + "/settings.json"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("default settings"), std::string::npos) << run.err;
  EXPECT_EQ(platform::openFilePreferences(dir + "/prefs.sqlite")->getInt("Coins"), 9);
}

TEST(AppStart, WithoutADisplayItSaysSoAndRunsHeadless) {
  TempFolder home;
  // No `--headless` here, and the run sees only the variables passed to it, so no display is
  // named. The script has no `quit` either: the end of the input also ends the run with status 0.
  ProgramRun run = runInProcess({"--data-dir", home / "data", "--script", "-"}, "scene\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "rooftop: no display: playing headless\n");
  EXPECT_EQ(run.out, "{\"ok\":true,\"scene\":\"Loading\",\"index\":0}\n");
  ProgramRun headless =
      runInProcess({"--headless", "--data-dir", home / "data", "--script", "-"}, "scene\n");
  EXPECT_TRUE(headless.err.empty()) << headless.err;
}

}  // namespace
