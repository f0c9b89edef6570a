/*
 * Runs the content check over the assets folder and turns its list of problems into printed lines
 * and an exit status. The file count is a separate walk of the folder, made only when the list is
 * empty.
 */
#include "apps/check_content_command.h"

#include <filesystem>
#include <ostream>

#include "apps/component_list.h"
#include "content/content_check.h"

namespace app {

namespace {

// The files the check reads: every JSON file under the folder, scenes and templates alike.
int contentFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  int count = 0;
  std::error_code ec;
  // An error in opening or advancing the walk ends the loop without throwing, so the count covers
  // the files reached until then, 0 for a folder that cannot be opened.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") ++count;
  return count;
}

}  // namespace

int checkContentCommand(const std::string& assetsFolder, std::ostream& out, std::ostream& err) {
  registerAllComponents();
  const std::vector<std::string> problems = content::checkContent(assetsFolder);
  if (problems.empty()) {
    out << "content ok: " << contentFiles(assetsFolder) << " files\n";
    return 0;
  }
  for (const std::string& line : problems) out << line << '\n';
  err << "rooftop: check-content: " << problems.size()
      << (problems.size() == 1 ? " problem" : " problems") << " in \"" << assetsFolder << "\"\n";
  return 1;
}

}  // namespace app
