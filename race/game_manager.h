#pragma once
// The race controller: race start and course assembly, the rivals' names and start places, the
// standings and the progress bar, the end of the stage, retry and skip. One lives in the race
// scene; its statics carry the race-wide state across reloads of that scene.
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "runner/race_link.h"

namespace platform {
class Image;
class ParticleSystem;
class Template;
class Text;
}  // namespace platform

namespace game {

class Enemy;
class Player;

class GameManager : public RaceLink {
  ROOFTOP_COMPONENT(GameManager)
 public:
  template <class T>
  using Ref = platform::Ref<T>;
  using SceneRef = platform::Ref<platform::SceneObject>;

  // --- Fields, in declaration order. Scene objects and labels are set by the scene. ---------
  std::vector<SceneRef> TotalPlayer;  // runners of the last standings pass: rivals, then player
  SceneRef FinishLine;
  SceneRef FinishLineBuildings;  // follows FinishLine to the end of the course
  SceneRef canvas;
  SceneRef GamePanel;
  SceneRef EndPanel;
  SceneRef WinPanel;
  SceneRef LosePanel;
  SceneRef PatternPosition;  // parent of the first course segment
  SceneRef Enemies;          // rival group hidden at stages 1 and 2
  SceneRef ChasedEnemy;      // second rival group hidden at stages 1 and 2
  SceneRef WinInstantLootButton;
  SceneRef WinLootButton;
  SceneRef WinChestBox;
  SceneRef WinContinueButton;
  SceneRef RatePanel;
  SceneRef playeButton;
  SceneRef CompleteGame;            // the all-stages-done panel
  std::vector<float> distance;      // standings scratch: distances, sorted
  std::vector<float> tempdistance;  // standings scratch: the same distances in runner order
  Ref<platform::Text> PlayerPositiontext;
  Ref<platform::Text> FinatPositionText;
  Ref<platform::Text> FinalThText;
  Ref<platform::Text> FinalPlaceText;
  Ref<platform::Text> StageText;
  Ref<platform::Text> CompletepanelStageText;
  Ref<platform::Image> ProgressImage;
  Ref<platform::ParticleSystem> completeparticle;
  std::vector<const platform::Template*> Patterns;  // 0: stage 1, 1: stage 2, 2 and up: drawn
  std::vector<SceneRef> Keys;                       // the three key icons of the win panel
  Ref<platform::Text> coinstext;
  int Playerindex = 1;  // the player's place after the last standings pass
  std::vector<std::string> names = defaultNames();
  std::vector<Ref<Enemy>> enemies;  // rivals active at race start
  Ref<Player> player;
  float TotalDistance = 0;  // world units on the ground plane, player start to finish line
  SceneRef pattern;         // last segment made while a replayed course is built
  SceneRef pattern1;        // first segment of a replayed course

  // --- Race-wide state: lives for the run of the program, survives scene reloads. ----------
  // (PositionsLost, the rivals that crossed the finish line before the player, is RaceLink's.)
  static SceneRef LastPattern;
  static bool LostLevel;               // the last finished stage was lost: replay its course
  static std::vector<int> patternNum;  // template indices of the current course, in order

  // Back to the values of a fresh run of the program.
  static void ResetRaceStatics();
  // The 66 rival first names, in table order.
  static std::vector<std::string> defaultNames();

  // Race start.
  void start() override;
  // The quit key.
  void update() override;

  void SetPattrens();
  void SetNames();
  void SetEnemiesPositions();
  void OffScripts(bool active);
  void SetCurrentPostion();
  void ProgressBar();
  void CompleteStage() override;
  void Restart();
  void Skip();
  void SkipMethod(bool completed, std::string advertiser);

 private:
  // A segment made from Patterns[index] under `parent`, or null (logged) when the index is out
  // of range or the template has no direct child "END" to chain the next segment or the finish.
  platform::SceneObject* makeSegment(int index, platform::SceneObject* parent);
  // Where the next segment or the finish goes: the segment's "END", or PatternPosition for none.
  platform::SceneObject* anchorAfter(platform::SceneObject* segment) const;
  void placeFinishAt(platform::SceneObject* segment);
  void buildFixedCourse(int index);
  int drawPatternIndex() const;
  bool enoughTemplatesForDraw();
  void placeRunner(platform::SceneObject& runner, int place);
  void applyKeyProgression();
  void tellStageEnd(int stage);
  platform::SceneObject* cameraRig() const;
  void contentError(const std::string& what);

  std::vector<Enemy*> enemyScratch_;  // standings search; kept to reuse its storage
  // The finish line ends a race once: after a respawn behind it (game time runs again under
  // the reward screen), a second crossing neither wins nor loses another stage.
  bool stageCompleted_ = false;
};

}  // namespace game
