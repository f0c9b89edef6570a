// Course assembly: fixed courses of stages 1 and 2, drawn courses from stage 3, the replay of a
// lost course, the finish line at the last end anchor, and content that falls short.
#include <set>

#include "progress/saved_progress.h"
#include "race_fixture.h"

namespace race_test {
namespace {

using platform::Vec3;

class CourseAssembly : public RaceFixture {
 protected:
  // Opens the race and returns the template-name lines it wrote ("Seg<i>").
  std::vector<std::string> openAndTakeSegmentLog(const SceneOptions& options) {
    engine().log().takeNew();
    openRace(options);
    std::vector<std::string> out;
    for (auto& line : engine().log().takeNew())
      if (line.rfind("Seg", 0) == 0) out.push_back(line);
    return out;
  }
  static std::vector<std::string> segmentNames(const std::vector<int>& indices) {
    std::vector<std::string> out;
    for (int i : indices) out.push_back("Seg" + std::to_string(i));
    return out;
  }
  // The fixture's template i ends 10 * (i + 1) ahead along z.
  static float courseLength(const std::vector<int>& indices) {
    float z = 0;
    for (int i : indices) z += 10.0f * static_cast<float>(i + 1);
    return z;
  }
  std::vector<std::string> contentErrors() { return logLines("Content error:"); }
};

TEST_F(CourseAssembly, StagesOneAndTwoBuildTheirOwnTemplateAndPutTheFinishAtItsEnd) {
  struct Case {
    int stage;
    const char* segment;
    float length;
  };
  for (Case c : {Case{1, "Seg0", 10}, Case{2, "Seg1", 20}}) {
    game::setLevelNo(prefs(), c.stage);
    openRace(SceneOptions().withPatternAt({3, 1, 2}));
    EXPECT_EQ(courseChain(), std::vector<std::string>{c.segment}) << "stage " << c.stage;
    EXPECT_EQ(finishLine->position(), (Vec3{3, 1, 2 + c.length}));
    EXPECT_EQ(finishBuildings->position(), finishLine->position());
    EXPECT_TRUE(game::GameManager::patternNum.empty());
  }
}

TEST_F(CourseAssembly, StageTenAloneHasThreeDrawnSegments) {
  struct Case {
    int stage;
    size_t segments;
  };
  for (Case c : {Case{3, 2}, Case{9, 2}, Case{10, 3}, Case{11, 2}, Case{101, 2}}) {
    game::setLevelNo(prefs(), c.stage);
    auto logged = openAndTakeSegmentLog(SceneOptions().withTemplates(6));
    const std::vector<int> drawn = game::GameManager::patternNum;
    ASSERT_EQ(drawn.size(), c.segments) << "stage " << c.stage;
    for (int i : drawn) EXPECT_TRUE(i >= 2 && i <= 5) << i;
    EXPECT_EQ(courseChain(), segmentNames(drawn)) << "stage " << c.stage;
    EXPECT_EQ(logged, segmentNames(drawn)) << "one log line per segment, in order";
    EXPECT_EQ(finishLine->position(), (Vec3{0, 0, courseLength(drawn)}));
    EXPECT_EQ(finishBuildings->position(), finishLine->position());
    EXPECT_TRUE(game::GameManager::LastPattern.live());
    EXPECT_TRUE(enemiesGroup->activeSelf());
  }
}

TEST_F(CourseAssembly, ExactlyThreeTemplatesGiveTheThirdForEverySegment) {
  for (int stage : {3, 10}) {
    game::setLevelNo(prefs(), stage);
    openRace(SceneOptions().withTemplates(3));
    const size_t n = stage == 10 ? 3 : 2;
    EXPECT_EQ(game::GameManager::patternNum, std::vector<int>(n, 2)) << "stage " << stage;
    EXPECT_EQ(courseChain(), std::vector<std::string>(n, "Seg2"));
  }
}

TEST_F(CourseAssembly, DrawsCoverEveryTemplateFromTheThirdToTheLastAndNoOther) {
  game::setLevelNo(prefs(), 5);
  std::set<int> seen;
  for (int race = 0; race < 40; ++race) {
    openRace(SceneOptions().withRivals(0).withTemplates(5));
    seen.insert(game::GameManager::patternNum.begin(), game::GameManager::patternNum.end());
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

TEST_F(CourseAssembly, ALostCourseIsRebuiltInOrderAndDrawnAfreshInANewRunOfTheProgram) {
  game::setLevelNo(prefs(), 6);
  openRace(SceneOptions().withTemplates(8));
  const std::vector<int> lost = game::GameManager::patternNum;
  const auto lostChain = courseChain();
  ASSERT_EQ(lost.size(), 2u);

  // The stage was lost: the next load of the race scene replays it, whatever the draws say.
  game::GameManager::LostLevel = true;
  engine().random().setSeed(77);
  auto logged = openAndTakeSegmentLog(SceneOptions().withTemplates(8));
  EXPECT_EQ(game::GameManager::patternNum, lost);
  EXPECT_EQ(courseChain(), lostChain);
  EXPECT_EQ(finishLine->position(), (Vec3{0, 0, courseLength(lost)}));
  EXPECT_TRUE(logged.empty()) << "a replay writes no template names";
  ASSERT_TRUE(gm().pattern.live());
  ASSERT_TRUE(gm().pattern1.live());
  EXPECT_EQ(gm().pattern1->name(), lostChain.front());
  EXPECT_EQ(gm().pattern->name(), lostChain.back());

  // A new run of the program starts from the defaults: the same seed now draws a new course.
  game::GameManager::ResetRaceStatics();
  engine().random().setSeed(77);
  openRace(SceneOptions().withTemplates(8));
  EXPECT_NE(game::GameManager::patternNum, lost);
  EXPECT_EQ(courseChain(), segmentNames(game::GameManager::patternNum));
}

TEST_F(CourseAssembly, AReplayWithNothingRecordedDrawsAFreshCourse) {
  game::setLevelNo(prefs(), 4);
  game::GameManager::LostLevel =
      true;  // e.g. stage 2 lost, then the stage changed outside the game
  openRace(SceneOptions().withTemplates(4));
  EXPECT_EQ(game::GameManager::patternNum.size(), 2u);
  EXPECT_EQ(courseChain().size(), 2u);
  EXPECT_EQ(finishLine->position(), (Vec3{0, 0, courseLength(game::GameManager::patternNum)}));
}

TEST_F(CourseAssembly, ASegmentWithoutItsEndAnchorIsLeftOutAndTheFinishGoesToTheLastGoodAnchor) {
  game::setLevelNo(prefs(), 5);
  game::GameManager::LostLevel = true;
  game::GameManager::patternNum = {2, 3, 2};
  openRace(SceneOptions().withTemplates(4).withoutEnd({3}));
  frames(1);  // the left-out segment is gone at the end of its frame
  EXPECT_EQ(courseChain(), (std::vector<std::string>{"Seg2", "Seg2"}));
  EXPECT_EQ(finishLine->position(), (Vec3{0, 0, 60}));
  EXPECT_EQ(game::GameManager::patternNum, (std::vector<int>{2, 3, 2}));  // a replay keeps the list
  auto errors = contentErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"seg3.json\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"END\""), std::string::npos) << errors[0];
}

TEST_F(CourseAssembly, WithNoGoodSegmentTheFinishStaysWhereTheSceneHasItAndTheRaceGoesOn) {
  struct Case {
    int stage;
    int templates;
    std::vector<int> withoutEnd;
  };
  const std::vector<Case> cases = {
      {1, 3, {0}},  // the stage 1 template lacks its anchor
      {4, 3, {2}},  // the only drawable template lacks it
      {1, 0, {}},   // fewer templates than each stage needs
      {2, 1, {}},  {3, 2, {}}, {10, 2, {}},
  };
  for (const Case& c : cases) {
    game::GameManager::ResetRaceStatics();
    game::setLevelNo(prefs(), c.stage);
    engine().log().takeNew();
    openRace(SceneOptions().withRivals(1).withTemplates(c.templates).withoutEnd(c.withoutEnd));
    frames(1);
    EXPECT_TRUE(courseChain().empty()) << "stage " << c.stage;
    EXPECT_EQ(finishLine->position(), (Vec3{0, 0, 100})) << "stage " << c.stage;
    auto lines = engine().log().takeNew();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("Content error:", 0) == 0; }))
        << "stage " << c.stage;
    // The race still stands: standings and progress keep running.
    engine().runSeconds(1.1);
    EXPECT_FALSE(text(gm().PlayerPositiontext).text.empty()) << "stage " << c.stage;
  }
}

TEST_F(CourseAssembly, TooFewTemplatesForADrawIsReportedNamingTheCount) {
  game::setLevelNo(prefs(), 3);
  openRace(SceneOptions().withTemplates(2));
  auto errors = contentErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Patterns holds 2 templates"), std::string::npos) << errors[0];
  EXPECT_TRUE(game::GameManager::patternNum.empty());
}

}  // namespace
}  // namespace race_test
