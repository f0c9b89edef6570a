// A race on each course segment template alone: the race scene with every entry of its Patterns
// replaced by that template, at stage 3, so the course is the template twice over (which also
// shows that it chains onto itself) and every rival group races.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "race_harness.h"
#include "support/engine_fixture.h"

namespace {

// Seconds of game time.
constexpr double kFinishBound = 120;  // for every runner, from the start
constexpr double kStayBound = 3;      // longest time a runner may stay within 1 of one spot

// Every object name in a template file.
void collectNames(const nlohmann::json& o, std::set<std::string>& names) {
  if (!o.is_object()) return;
  if (o.contains("name") && o["name"].is_string()) names.insert(o["name"].get<std::string>());
  if (o.contains("children"))
    for (const auto& c : o["children"]) collectNames(c, names);
}

bool hasPrefix(const std::set<std::string>& names, const std::string& prefix) {
  for (const auto& n : names)
    if (n.rfind(prefix, 0) == 0) return true;
  return false;
}

class SegmentRace : public EngineFixture, public ::testing::WithParamInterface<std::string> {};

std::string segmentName(const ::testing::TestParamInfo<std::string>& info) {
  // segments/wall_run_alley.json -> WallRunAlley
  std::string file = info.param.substr(info.param.find('/') + 1);
  file = file.substr(0, file.find('.'));
  std::string name;
  bool upper = true;
  for (char c : file) {
    if (c == '_') {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name;
}

TEST_P(SegmentRace, EveryRunnerReachesTheFinishWithoutStayingPut) {
  std::set<std::string> names;
  collectNames(
      nlohmann::json::parse(std::ifstream(std::string(ROOFTOP_TEST_ASSETS) + "/" + GetParam())),
      names);
  for (unsigned long seed : {1ul, 2ul}) {
    content_test::RaceOptions options;
    options.stage = 3;
    options.seed = seed;
    options.patterns = std::vector<std::string>{GetParam(), GetParam(), GetParam()};
    options.timeLimit = kFinishBound;
    options.runOnAfterPlayer = true;
    const content_test::RaceRecord race = content_test::runRace(engine(), options);
    SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + race.describe() + race.log);
    ASSERT_EQ(race.pattern.size(), 2u);
    EXPECT_GT(race.playerTime, 0) << "the player did not reach the finish line";
    int raced = 0;
    for (const auto& runner : race.runners) {
      if (!runner.raced) continue;
      ++raced;
      EXPECT_GE(runner.finishedAt, 0) << runner.name << " did not reach the finish line";
      EXPECT_LT(runner.longestStay, kStayBound)
          << runner.name << " stayed put near " << runner.stayWhere;
    }
    EXPECT_EQ(raced, 9) << "the player, five rivals at the start and three chased rivals";

    // The pieces of the template are there to be used: the player's runner takes them.
    if (hasPrefix(names, "Building_Wall")) {
      EXPECT_TRUE(race.moves.wallRanLeft || race.moves.wallRanRight) << "no wall run";
    }
    if (names.count("Slide") || names.count("MeshCollider")) {
      EXPECT_GT(race.moves.jumpOvers, 0) << "no slide or vault";
    }
    if (names.count("JumpBoost")) {
      EXPECT_TRUE(race.moves.boostJumped) << "no boost jump";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTemplate, SegmentRace,
                         ::testing::ValuesIn(content_test::segmentFiles()), segmentName);

}  // namespace
