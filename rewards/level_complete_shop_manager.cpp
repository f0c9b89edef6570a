/*
 * Runs the box-opening screen after a stage, where loot keys are spent on boxes holding coins, a
 * character or a trail. start() draws the coin amounts and the two prize boxes, picks the kind of
 * prize on offer and reopens a screen left with keys. SelectButton() saves the prize and the spent
 * key together, then starts delayed reveals, which read the save but never write it. Rewarded
 * videos refill the keys or open the screen from their callbacks, and Back() drops unused keys and
 * loads the race scene.
 */
#include "rewards/level_complete_shop_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/services/ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "progress/saved_progress.h"
#include "race/rewarded_video_line.h"
#include "rewards/shop_manager.h"
#include "runner/player.h"
#include "runner/preview_model.h"

namespace game {

using platform::SceneObject;

ROOFTOP_DEFINE_COMPONENT(LevelCompleteShopManager)

namespace {

constexpr int kRaceSceneIndex = 1;
constexpr int kKeysPerSet = 3;
constexpr int kVideosForKeys = 2;  // completed videos for three more keys, per screen
constexpr float kPrizeDelay = 0.5f;
constexpr float kCoinLogDelay = 0.5f;
constexpr float kCoinShowTime = 0.7f;
constexpr size_t kManyEntries = 1u << 30;  // more than any list holds

void setActive(SceneObject* object, bool active) {
  if (object) object->setActive(active);
}
void setActive(const platform::Ref<SceneObject>& object, bool active) {
  setActive(object.get(), active);
}

// Takes an index straight from the save or from a draw: one outside the list, below zero included,
// gives null, which setActive() and the other helpers let pass.
template <class T>
SceneObject* at(const std::vector<T>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size()
             ? list[static_cast<size_t>(index)].get()
             : nullptr;
}

// The smaller of `last` and the last index of a list of `count` entries (-1 for none).
int lowest(int last, size_t count) {
  // The count is cut to 2^30 before the cast so that it fits an int. A list of 10 entries limits
  // `last` to 9; an empty one gives -1, and no saved number from 0 up is below that, so nothing is
  // left to win.
  return std::min(last, static_cast<int>(std::min<size_t>(count, kManyEntries)) - 1);
}

// The whole number a label shows; 0 for a label that does not hold one.
int labelNumber(const platform::Text* label) {
  if (!label) return 0;
  int value = 0;
  const std::string& t = label->text;
  // Reads from the first character on: "250" gives 250, while an empty text, a leading space or a
  // number too large for an int gives 0.
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() ? value : 0;
}

void makeNonInteractive(SceneObject* box) {
  auto* button = box ? box->getComponent<platform::Button>() : nullptr;
  if (button) button->interactable = false;
}

}  // namespace

void LevelCompleteShopManager::describe(platform::Describe<LevelCompleteShopManager>& d) {
  d.field("players", &LevelCompleteShopManager::players);
  d.field("Buttons", &LevelCompleteShopManager::Buttons);
  d.field("keys", &LevelCompleteShopManager::keys);
  d.field("trais", &LevelCompleteShopManager::trais);
  d.field("Camera", &LevelCompleteShopManager::Camera);
  d.field("Get3xButton", &LevelCompleteShopManager::Get3xButton);
  d.field("chooseText", &LevelCompleteShopManager::chooseText);
  d.field("subShopPanel", &LevelCompleteShopManager::subShopPanel);
  d.field("RatePanel", &LevelCompleteShopManager::RatePanel);
  d.field("BestSkin", &LevelCompleteShopManager::BestSkin);
  d.field("BestTrail", &LevelCompleteShopManager::BestTrail);
  d.field("EndPanel", &LevelCompleteShopManager::EndPanel);
  d.field("coinsNumbers", &LevelCompleteShopManager::coinsNumbers);
  d.field("characterNum", &LevelCompleteShopManager::characterNum);
  d.field("trailNum", &LevelCompleteShopManager::trailNum);
  d.field("Coinstext", &LevelCompleteShopManager::Coinstext);
  d.field("KeysLeft", &LevelCompleteShopManager::KeysLeft);
  d.field("skin", &LevelCompleteShopManager::skin);
  d.field("trail", &LevelCompleteShopManager::trail);
  d.field("on", &LevelCompleteShopManager::on);
  d.field("numb", &LevelCompleteShopManager::numb);
  d.field("get3xCount", &LevelCompleteShopManager::get3xCount);

  d.method("SelectButton", &LevelCompleteShopManager::SelectButton);
  d.method("GetThreeReward", &LevelCompleteShopManager::GetThreeReward);
  d.method("GetInstanLoot", &LevelCompleteShopManager::GetInstanLoot);
  d.method("GetMyLoot", &LevelCompleteShopManager::GetMyLoot);
  d.method("Back", &LevelCompleteShopManager::Back);
  d.method("OnCH", &LevelCompleteShopManager::OnCH);
  d.method("OnTrail", &LevelCompleteShopManager::OnTrail);
}

// --- Limits -------------------------------------------------------------------------------------

int LevelCompleteShopManager::lastCharacter() const {
  // Entry k of the screen's models previews character k + 1.
  int last = static_cast<int>(std::min<size_t>(players.size(), kManyEntries));
  // A character counts only if the shop and the runner have an entry for it too. With 9 models
  // here and 10 entries in each of their lists, the result is min(9, 10 - 1) = 9. A shop or runner
  // that is not found sets no limit.
  if (const auto* shop = engine().findObjectOfType<ShopManager>()) {
    last = lowest(last, shop->players.size());
    last = lowest(last, shop->Buttons.size());
  }
  if (const auto* runner = engine().findObjectOfType<Player>())
    last = lowest(last, runner->players.size());
  return last;
}

int LevelCompleteShopManager::lastTrail() const {
  // Unlike the models, `trais` is indexed by the trail's own number, so its last index is the
  // limit: 9 sprites allow trails up to 8.
  int last = lowest(static_cast<int>(kManyEntries), trais.size());
  if (const auto* shop = engine().findObjectOfType<ShopManager>()) {
    last = lowest(last, shop->Breclets.size());
    last = lowest(last, shop->TrailsButtons.size());
  }
  if (const auto* runner = engine().findObjectOfType<Player>())
    last = lowest(last, runner->Breclets.size());
  return last;
}

// --- Creation -----------------------------------------------------------------------------------

SceneObject* LevelCompleteShopManager::box(int num) const {
  return at(Buttons, num);
}

// Children of a box go by position: 0 carries the unlock animation, 1 is the coin display with its
// label as first child, 2 the character, 3 the trail. Reordering them in the scene breaks the
// lookups made through here.
SceneObject* LevelCompleteShopManager::boxPart(int num, int child) const {
  SceneObject* b = box(num);
  return b ? b->child(child) : nullptr;
}

void LevelCompleteShopManager::setCoinLabel() {
  if (Coinstext) Coinstext->text = std::to_string(coins(engine().prefs()));
}

void LevelCompleteShopManager::start() {
  auto& e = engine();
  auto& prefs = e.prefs();
  auto& random = e.random();
  // One flag per box, all still closed. SelectButton() checks its index against this list, so it
  // has to be sized before a press can count.
  chosen_.assign(Buttons.size(), false);

  // 1-2.
  setCoinLabel();
  // Entry k previews character k + 1, so the saved number is also the index of the next character
  // to win. Only the camera's x moves; once the index is past the last model, the camera stays
  // where it is.
  if (SceneObject* model = at(players, unlockedCH(prefs)); model && Camera) {
    platform::Vec3 p = Camera->position();
    p.x = model->position().x;
    Camera->setPosition(p);
  }

  // 3. Each box its own draw.
  for (int i = 0; i < static_cast<int>(Buttons.size()); ++i) {
    // The amount is kept only as label text, and SelectButton() reads it back from there to pay it
    // out. A draw past the end of `coinsNumbers` leaves the scene's own text, which is then what
    // the box pays.
    const int r = random.range(0, 4);
    SceneObject* display = boxPart(i, 1);
    SceneObject* label = display ? display->child(0) : nullptr;
    auto* text = label ? label->getComponent<platform::Text>() : nullptr;
    if (text && r < static_cast<int>(coinsNumbers.size()))
      text->text = std::to_string(coinsNumbers[static_cast<size_t>(r)]);
  }

  // 4. Two different prize boxes.
  characterNum = random.range(0, 8);
  int t = random.range(0, 8);
  // A clash moves to a neighbour and stays within 0 to 8: 5 and 5 gives 6, 8 and 8 gives 7.
  if (t == characterNum) t = t <= 7 ? t + 1 : t - 1;
  trailNum = t;

  // 5.
  chooseKind(bestR(prefs));

  offerKeptKeys();
}

void LevelCompleteShopManager::offerKeptKeys() {
  // A screen earned and left unfinished by a stop (a quit at the win panel, a closed program)
  // opens again with the keys it still had.
  const int kept = lootKeys(engine().prefs());
  if (kept == 0 || !subShopPanel) return;
  KeysLeft = kept;
  // Key icons go out from the end, in the same order as when boxes are opened: two kept keys leave
  // entries 0 and 1 and hide entry 2.
  for (int k = kept; k < kKeysPerSet; ++k) setActive(at(keys, k), false);
  setActive(subShopPanel, true);
}

void LevelCompleteShopManager::chooseKind(float prizesWon) {
  const auto& prefs = engine().prefs();
  const bool characterLeft = unlockedCH(prefs) < lastCharacter();
  const bool trailLeft = unlockedTr(prefs) < lastTrail();
  // An even number of prizes won makes it the characters' turn. With both kinds left, 0 prizes
  // gives `skin` and 1 gives `trail`; with no trails left, 1 gives `skin` as well. The two flags
  // never end up both true.
  const bool characterTurn = std::fmod(prizesWon, 2.0f) == 0;
  // Once one kind is all unlocked the other is offered; once both are, the prize box holds
  // coins like the others.
  skin = characterLeft && (characterTurn || !trailLeft);
  trail = !skin && trailLeft;
}

// --- Each frame ---------------------------------------------------------------------------------

void LevelCompleteShopManager::update() {
  if (!subShopPanel || !subShopPanel->activeSelf()) return;
  auto& e = engine();
  // Repeated on every frame the panel is open, so game time stopped elsewhere runs again by the
  // next frame.
  e.time().setTimeScale(1);
  if (!on) return;
  const auto& prefs = e.prefs();
  setActive(BestTrail, trail);
  setActive(BestSkin, skin);
  if (trail && BestTrail) {
    // The trail on offer is one past the saved number. OnTrail() shows the same sprite without
    // adding 1, because the save has moved on by then.
    const int next = unlockedTr(prefs) + 1;
    auto* image = BestTrail->getComponent<platform::Image>();
    if (image && next >= 0 && static_cast<size_t>(next) < trais.size())
      image->sprite = trais[static_cast<size_t>(next)];
  }
  // Cleared so that the prize preview and the trigger below run once and not on every frame.
  on = false;
  SceneObject* model = at(players, unlockedCH(prefs));
  auto* animator = model ? model->getComponent<platform::Animator>() : nullptr;
  if (animator) animator->setTrigger(kPreviewTrail);
}

// --- Opening boxes ------------------------------------------------------------------------------

void LevelCompleteShopManager::setUnlock(SceneObject* part) {
  auto* animator = part ? part->getComponent<platform::Animator>() : nullptr;
  if (animator) animator->setBool("unlock", true);
}

void LevelCompleteShopManager::SelectButton(int num) {
  // A press without keys, outside the list or on an opened box changes nothing, so no box pays
  // twice.
  if (KeysLeft < 1) return;
  if (num < 0 || static_cast<size_t>(num) >= chosen_.size() || chosen_[static_cast<size_t>(num)])
    return;
  auto& e = engine();
  auto& prefs = e.prefs();
  // A prize box whose kind is not on offer falls through to the coin branch: with `skin` false,
  // the `characterNum` box pays the amount on its label.
  const bool character = num == characterNum && skin;
  const bool trailPrize = !character && num == trailNum && trail;

  // What the box gives and the key it takes are one change of the save: a stop at any moment
  // keeps both or neither. Only then does the screen show anything.
  {
    platform::Preferences::Transaction opening(prefs);
    if (character) {
      setBestR(prefs, bestR(prefs) + 1);
      setUnlockedCH(prefs, savedSum(unlockedCH(prefs), 1));
    } else if (trailPrize) {
      setBestR(prefs, bestR(prefs) + 1);
      setUnlockedTr(prefs, savedSum(unlockedTr(prefs), 1));
    } else {
      SceneObject* display = boxPart(num, 1);
      SceneObject* label = display ? display->child(0) : nullptr;
      const int amount = labelNumber(label ? label->getComponent<platform::Text>() : nullptr);
      // Stored at the press, shown by the reveal.
      setCoins(prefs, savedSum(coins(prefs), amount));
    }
    // KeysLeft itself drops only after the commit, which brings it level with the saved number.
    // From 3 keys, 2 is saved, then KeysLeft becomes 2 and entry 2 of `keys` is hidden.
    setLootKeys(prefs, KeysLeft - 1);
    opening.commit();
  }
  chosen_[static_cast<size_t>(num)] = true;

  if (character) {
    invoke(&LevelCompleteShopManager::OnCH, kPrizeDelay);
  } else if (trailPrize) {
    invoke(&LevelCompleteShopManager::OnTrail, kPrizeDelay);
  } else {
    numb = num;
    startSequence(OnCoin(num));
  }
  setUnlock(boxPart(num, 0));

  KeysLeft -= 1;
  setActive(at(keys, KeysLeft), false);
  // Offered after 0 or 1 completed videos, not after 2: starting from 3 keys, that allows 9 boxes
  // at the most.
  if (KeysLeft == 0 && get3xCount <= kVideosForKeys - 1) {
    setActive(Get3xButton, true);
    setActive(chooseText, false);
  }
}

// The coins are already saved when this starts, so cutting the sequence short loses only the
// display. The reveal comes after 0.5 s, the check for a second one 0.7 s later.
platform::Task LevelCompleteShopManager::OnCoin(int num) {
  engine().log().write("0 " + std::to_string(num) + " " + std::to_string(characterNum));
  co_await platform::WaitSeconds{kCoinLogDelay};
  revealCoins(num);
  co_await platform::WaitSeconds{kCoinShowTime};
  // Shown again only when the display really stayed invisible; never a third time.
  SceneObject* display = boxPart(num, 1);
  auto* group = display ? display->getComponent<platform::CanvasGroup>() : nullptr;
  if (group && group->alpha == 0) revealCoins(num);
}

void LevelCompleteShopManager::revealCoins(int num) {
  // Shows the saved total, not a running sum: with 100 coins saved and boxes of 50 and 20 opened
  // within half a second, the first reveal already shows 170.
  setCoinLabel();
  if (SceneObject* display = boxPart(num, 1)) {
    display->setActive(true);
    if (auto* animator = display->getComponent<platform::Animator>()) {
      animator->rebind();
      animator->setEnabled(true);
      animator->play(0);
    }
  }
  makeNonInteractive(box(num));
}

void LevelCompleteShopManager::OnCH() {
  // `characterNum` is drawn once in start(), so half a second after the press it still names the
  // box that was opened.
  setActive(boxPart(characterNum, 2), true);
  makeNonInteractive(box(characterNum));
}

void LevelCompleteShopManager::OnTrail() {
  SceneObject* visual = boxPart(trailNum, 3);
  if (visual) {
    visual->setActive(true);
    const int won = unlockedTr(engine().prefs());
    auto* image = visual->getComponent<platform::Image>();
    if (image && won >= 0 && static_cast<size_t>(won) < trais.size())
      image->sprite = trais[static_cast<size_t>(won)];
    setUnlock(visual);
  }
  makeNonInteractive(box(trailNum));
}

// --- Keys by video, opening and leaving
// -----------------------------------------------------------

void LevelCompleteShopManager::GetThreeReward() {
  engine().ads().showRewardedVideo(*this, [this](bool completed, const std::string& advertiser) {
    threeMethod(completed, advertiser);
  });
}

void LevelCompleteShopManager::threeMethod(bool completed, std::string advertiser) {
  engine().log().write(rewardedVideoLine(completed, advertiser));
  // A video broken off leaves the keys and the video count as they were, and the button stays on
  // offer for another try.
  if (!completed) {
    setActive(subShopPanel, true);
    return;
  }
  // Sets three keys instead of adding them, which fits because SelectButton() brings the button up
  // only at KeysLeft 0. The stored number and KeysLeft must change together, since the next box
  // saves KeysLeft - 1.
  setLootKeys(engine().prefs(), kKeysPerSet);
  KeysLeft = kKeysPerSet;
  get3xCount = savedSum(get3xCount, 1);
  for (int k = 0; k < kKeysPerSet; ++k) setActive(at(keys, k), true);
  setActive(chooseText, true);
  setActive(Get3xButton, false);
}

void LevelCompleteShopManager::GetInstanLoot() {
  engine().ads().showRewardedVideo(*this, [this](bool completed, const std::string& advertiser) {
    CompleteMethod(completed, advertiser);
  });
}

void LevelCompleteShopManager::CompleteMethod(bool completed, std::string advertiser) {
  auto& e = engine();
  e.log().write(rewardedVideoLine(completed, advertiser));
  // The keys towards the chest are spent only for a completed video; otherwise the player is back
  // at the end panel with them intact.
  if (!completed) {
    setActive(EndPanel, true);
    return;
  }
  {
    // The keys towards the chest go for a screen of three keys, kept until they are used.
    platform::Preferences::Transaction trade(e.prefs());
    setKeys(e.prefs(), 0);
    setLootKeys(e.prefs(), kKeysPerSet);
    trade.commit();
  }
  e.time().setTimeScale(1);
  setActive(subShopPanel, true);
  const int r = e.random().range(0, 1);
  if (r == 1 && rate(e.prefs()) == 0) setActive(RatePanel, true);
}

// Opens the screen without a video, so everything happens within the press and no callback is
// awaited. The rate panel comes up as long as the saved `rate` is 0, with no draw deciding it.
void LevelCompleteShopManager::GetMyLoot() {
  auto& e = engine();
  setKeys(e.prefs(), 0);
  e.time().setTimeScale(1);
  setActive(subShopPanel, true);
  if (rate(e.prefs()) == 0) setActive(RatePanel, true);
}

void LevelCompleteShopManager::Back() {
  // The player leaves the screen: keys not used go with it.
  if (lootKeys(engine().prefs()) != 0) setLootKeys(engine().prefs(), 0);
  engine().loadScene(kRaceSceneIndex);
}

}  // namespace game
