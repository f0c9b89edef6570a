#pragma once
// Running the program in tests: in-process through App::run, or as the built binary, always on
// a temporary data folder and never on the user's own.
#include <map>
#include <string>
#include <vector>

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
  std::vector<std::string> outLines() const;
  std::vector<std::string> errLines() const;
};

using EnvMap = std::map<std::string, std::string>;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// App::run with these arguments (without the program name), `input` as standard input and
// only the variables of `env` set (ROOFTOP_ASSETS defaults to the test assets).
ProgramRun runInProcess(const std::vector<std::string>& args, const std::string& input = "",
                        EnvMap env = {});
// The built `rooftop` binary, with HOME and XDG_DATA_HOME pointed at `home` unless `env` says
// otherwise.
ProgramRun runBinary(const std::vector<std::string>& args, const std::string& input,
                     const std::string& home, EnvMap env = {});

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
std::vector<std::string> splitLines(const std::string& text);
