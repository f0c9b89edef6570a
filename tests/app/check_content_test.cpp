// `rooftop check-content` on the shipped assets and on a broken copy of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app_test_support.h"

namespace {

namespace fs = std::filesystem;

int jsonFiles(const std::string& folder) {
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    count += entry.is_regular_file() && entry.path().extension() == ".json";
  return count;
}

TEST(CheckContent, TheShippedAssetsPassWithACountOfTheirFiles) {
  ProgramRun run = runInProcess({"check-content"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "content ok: " + std::to_string(jsonFiles(ROOFTOP_TEST_ASSETS)) + " files\n");
}

TEST(CheckContent, ATemplateWithoutItsEndAnchorFailsNamingFileAndObject) {
  TempFolder copy;
  fs::copy(ROOFTOP_TEST_ASSETS, copy / "assets", fs::copy_options::recursive);
  const std::string segment = copy / "assets/segments/first_steps.json";
  nlohmann::json templ = nlohmann::json::parse(readFile(segment));
  bool renamed = false;
  for (auto& child : templ["children"])
    if (child["name"] == "END") {
      child["name"] = "Finish";
      renamed = true;
    }
  ASSERT_TRUE(renamed) << "the segment has a direct child END to break";
  writeFile(segment, templ.dump(2));

  ProgramRun run = runInProcess({"check-content"}, "", {{"ROOFTOP_ASSETS", copy / "assets"}});
  EXPECT_EQ(run.status, 1);
  bool named = false;
  for (const std::string& line : run.outLines())
    named = named ||
            (line.rfind("segments/first_steps.json: " + templ["name"].get<std::string>(), 0) == 0 &&
             line.find("END") != std::string::npos);
  EXPECT_TRUE(named) << run.out;
  EXPECT_EQ(run.errLines().size(), 1u) << run.err;
  EXPECT_EQ(run.out.find("content ok"), std::string::npos);
}

}  // namespace
