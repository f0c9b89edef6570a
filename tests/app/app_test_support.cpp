/*
 * Runs the program for the tests in two ways and gathers its status, output and errors into a
 * ProgramRun. In-process runs hand app::App a map-backed environment and string streams; binary
 * runs go through the shell with a cleared environment, passing input and output through files in
 * a TempFolder. That folder lives as long as its object, so results are read before it goes out of
 * scope. The file helpers report no errors, so a missing file reads as empty text.
 */
#include "app_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "apps/app.h"

namespace fs = std::filesystem;

std::vector<std::string> splitLines(const std::string& text) {
  // "a\nb\n" and "a\nb" both give two lines and empty text gives none, but a blank line in between
  // counts as an empty string.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> ProgramRun::outLines() const {
  return splitLines(out);
}
std::vector<std::string> ProgramRun::errLines() const {
  return splitLines(err);
}

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "rooftop-app-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so it needs a writable buffer, which afterwards holds the
  // real name.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code error;
  // A test may have taken the write permission away.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
  // The walk yields a folder before it goes inside, so the added rights are there in time to list
  // and remove its contents.
  for (auto& entry : fs::recursive_directory_iterator(path_, error))
    if (entry.is_directory(error))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(path_, error);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
  // The parent folder must already exist; otherwise nothing is written and no error is raised.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

ProgramRun runInProcess(const std::vector<std::string>& args, const std::string& input,
                        EnvMap env) {
  // emplace leaves an existing entry alone, so a caller's own ROOFTOP_ASSETS wins. It has to come
  // before the lambda, which copies the map.
  env.emplace("ROOFTOP_ASSETS", ROOFTOP_TEST_ASSETS);
  app::App program([env](const char* name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end() || it->second.empty()) return std::nullopt;
    return it->second;
  });
  std::vector<const char*> argv{"rooftop"};
  for (const auto& a : args) argv.push_back(a.c_str());
  // The closing null is not counted: {"--help"} makes three entries and an argument count of 2.
  // The pointers refer to the strings in args, which outlive the run.
  argv.push_back(nullptr);
  std::istringstream in(input);
  std::ostringstream out, err;
  ProgramRun run;
  run.status = program.run(static_cast<int>(argv.size()) - 1, argv.data(), in, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

namespace {
std::string shellQuote(const std::string& text) {
  std::string quoted = "'";
  // A quote inside the text closes the quoted part, adds an escaped quote and opens a new part:
  // it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
}  // namespace

ProgramRun runBinary(const std::vector<std::string>& args, const std::string& input,
                     const std::string& home, EnvMap env) {
  TempFolder io;
  writeFile(io / "in", input);
  env.emplace("HOME", home);
  env.emplace("XDG_DATA_HOME", home + "/xdg");
  env.emplace("ROOFTOP_ASSETS", ROOFTOP_TEST_ASSETS);
  // env -i drops the test's own environment, so the binary sees only PATH and the variables added
  // below. Values are quoted but names are not, so names must be plain words.
  std::string command = "env -i PATH=/usr/bin:/bin";
  for (const auto& [name, value] : env) command += " " + name + "=" + shellQuote(value);
  command += " " + shellQuote(ROOFTOP_BINARY);
  for (const auto& a : args) command += " " + shellQuote(a);
  command +=
      " <" + shellQuote(io / "in") + " >" + shellQuote(io / "out") + " 2>" + shellQuote(io / "err");
  int raw = std::system(command.c_str());
  ProgramRun run;
  // -1 marks a command that did not end by exiting, such as one killed by a signal.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = readFile(io / "out");
  run.err = readFile(io / "err");
  return run;
}
