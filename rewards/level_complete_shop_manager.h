#pragma once
// The reward screen after a won stage: nine boxes, three keys to open them with, coins in every
// box but one, which holds the next character or the next trail. A rewarded video gives three
// more keys, at most twice per screen. The screen's draws are made when the race scene opens;
// leaving it loads the race scene again.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/core/task.h"
#include "platform/ui/image.h"

namespace platform {
class Text;
}

namespace game {

class LevelCompleteShopManager : public platform::Component {
  ROOFTOP_COMPONENT(LevelCompleteShopManager)
 public:
  using SceneRef = platform::Ref<platform::SceneObject>;

  // --- Fields, in declaration order. Scene objects and pictures are set by the scene. -------
  std::vector<SceneRef> players;        // entry k is previewed while "UnlockedCH" is k
  std::vector<SceneRef> Buttons;        // the nine boxes; entry i is box i
  std::vector<SceneRef> keys;           // key icons; entry k shows while KeysLeft > k
  std::vector<platform::Sprite> trais;  // trail pictures, by trail number
  SceneRef Camera;                      // the screen's camera, moved to the previewed model
  SceneRef Get3xButton;
  SceneRef chooseText;
  SceneRef subShopPanel;
  SceneRef RatePanel;
  SceneRef BestSkin;
  SceneRef BestTrail;  // carries an image
  SceneRef EndPanel;
  std::vector<int> coinsNumbers = {5, 10, 15, 20, 25};
  int characterNum = 0;  // box of the character prize
  int trailNum = 0;      // box of the trail prize, never characterNum
  platform::Ref<platform::Text> Coinstext;
  int KeysLeft = 3;
  bool skin = false;   // this screen's prize is a character
  bool trail = false;  // this screen's prize is a trail
  bool on = true;      // the prize preview has still to be shown
  int numb = 0;        // the box most recently opened for coins
  int get3xCount = 0;  // completed videos for three more keys on this screen

  // The draws: coin amounts, prize boxes and prize kind.
  void start() override;
  // While the panel is shown: game time runs, and the prize preview appears once.
  void update() override;

  void SelectButton(int num);
  void GetThreeReward();
  void GetInstanLoot();
  void GetMyLoot();
  void Back();
  void OnCH();
  void OnTrail();
  // The coin reveal of box `box`, a timed sequence on game time.
  platform::Task OnCoin(int box);
  void threeMethod(bool completed, std::string advertiser);
  void CompleteMethod(bool completed, std::string advertiser);

  // The highest character and trail numbers that the screen, the shop and the runner all have:
  // no prize is offered past them.
  int lastCharacter() const;
  int lastTrail() const;

 private:
  platform::SceneObject* box(int num) const;
  platform::SceneObject* boxPart(int num, int child) const;
  void chooseKind(float prizesWon);
  void offerKeptKeys();
  void setUnlock(platform::SceneObject* part);
  void revealCoins(int num);
  void setCoinLabel();

  std::vector<bool> chosen_;  // boxes chosen on this screen, whatever they hold
};

}  // namespace game
