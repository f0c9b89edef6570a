// The component list: every component kind the game and the engine layer define can be named by
// a scene or template file, so a kind defined without a line in the list fails here, not when a
// designer first puts it in a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "apps/component_list.h"
#include "platform/core/type_info.h"

namespace {

namespace fs = std::filesystem;

// Each kind the engine layer, the game and the content define, by the name it registers: the
// class name, or the name given to ROOFTOP_DEFINE_COMPONENT_NAMED. The program's own
// components (the race clock of `simulate`) and the tests' are added by code, never by a file.
std::set<std::string> definedKinds(const fs::path& sourceRoot) {
  const std::regex plain(R"(ROOFTOP_DEFINE_COMPONENT\((\w+)\))");
  const std::regex named(R"(ROOFTOP_DEFINE_COMPONENT_NAMED\(\w+,\s*\"([^\"]+)\"\))");
  std::set<std::string> kinds;
  for (const char* folder : {"platform", "race", "runner", "rivals", "rewards", "presentation",
                             "progress", "pause", "records", "settings", "content"}) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(sourceRoot / folder, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (it->path().extension() != ".cpp") continue;
      std::ifstream in(it->path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      for (const std::regex* pattern : {&plain, &named})
        for (std::sregex_iterator m(source.begin(), source.end(), *pattern), last; m != last; ++m)
          kinds.insert((*m)[1].str());
    }
  }
  return kinds;
}

TEST(ComponentList, EveryDefinedKindIsRegistered) {
  const std::set<std::string> defined = definedKinds(fs::path(ROOFTOP_TEST_ASSETS).parent_path());
  ASSERT_GT(defined.size(), 20u) << "the source tree was not found beside " ROOFTOP_TEST_ASSETS;
  ASSERT_TRUE(defined.count("GameManager"));
  ASSERT_TRUE(defined.count("PEDestoryTimed")) << "a kind registers under its given name";
  app::registerAllComponents();
  for (const std::string& kind : defined)
    EXPECT_NE(platform::ComponentRegistry::instance().find(kind), nullptr)
        << kind << " is defined but not in the component list (apps/component_list.cpp)";
}

}  // namespace
