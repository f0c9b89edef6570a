/*
 * Runs the shop on the numbers kept in the saved preferences: the highest unlocked and the worn
 * character and trail. Opening the component reads them to set the buttons, camera and preview.
 * Each choice writes its number first, then lets the runner, the preview model and the button
 * marks follow. Since the marks and the worn lookups read the preferences again on every call, the
 * order of the steps within a choice matters. Numbers that match no list entry and scene
 * references that are empty are tested for before use.
 */
#include "rewards/shop_manager.h"

#include "platform/animation/animator.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/scene_files/template.h"
#include "platform/services/system_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "progress/saved_progress.h"
#include "runner/player.h"
#include "runner/preview_model.h"

namespace game {

using platform::SceneObject;

ROOFTOP_DEFINE_COMPONENT(ShopManager)

namespace {

constexpr const char* kStorePage = "market://details?id=";
constexpr float kSelectedTabScale = 1.1f;

// Gives null both for a number outside the list and for an empty slot, so callers need one test.
// The sign is tested before the cast, since -1 as size_t would become a huge index.
const platform::Template* entry(const std::vector<const platform::Template*>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                : nullptr;
}

platform::Image* iconOf(const platform::Ref<SceneObject>& tab) {
  SceneObject* icon = tab ? tab->child(0) : nullptr;
  return icon ? icon->getComponent<platform::Image>() : nullptr;
}

}  // namespace

// The strings are the names by which scene data and controls reach these members, so they must
// match what the scenes use. lefthand and righthand are not listed because dressPreview fills them
// at run time.
void ShopManager::describe(platform::Describe<ShopManager>& d) {
  d.field("ShopPanel", &ShopManager::ShopPanel);
  d.field("ShopCurrentCamera", &ShopManager::ShopCurrentCamera);
  d.field("player", &ShopManager::player);
  d.field("players", &ShopManager::players);
  d.field("Buttons", &ShopManager::Buttons);
  d.field("TrailsButtons", &ShopManager::TrailsButtons);
  d.field("Breclets", &ShopManager::Breclets);
  d.field("AndroidPackage", &ShopManager::AndroidPackage);
  d.field("outfitbutton", &ShopManager::outfitbutton);
  d.field("trailbutton", &ShopManager::trailbutton);
  d.field("selectcolor", &ShopManager::selectcolor);
  d.field("unselectcolor", &ShopManager::unselectcolor);
  d.field("selecticoncolor", &ShopManager::selecticoncolor);
  d.field("unselecticoncolor", &ShopManager::unselecticoncolor);

  d.method("ShopPanelOn", &ShopManager::ShopPanelOn);
  d.method("SelectCh", &ShopManager::SelectCh);
  d.method("SelectTrail", &ShopManager::SelectTrail);
  d.method("SelectOutfits", &ShopManager::SelectOutfits);
  d.method("Selecttrails", &ShopManager::Selecttrails);
  d.method("RateUs", &ShopManager::RateUs);
}

void ShopManager::start() {
  const auto& prefs = engine().prefs();
  // Character buttons are counted by preview models: with 4 models and 6 buttons, buttons 4 and 5
  // are left as the scene set them.
  setAvailability(Buttons, players.size(), unlockedCH(prefs));
  setAvailability(TrailsButtons, TrailsButtons.size(), unlockedTr(prefs));
  markCharacters();
  markTrails();
  const int character = wornCharacter();
  moveCameraTo(character);
  previewTrigger(character, kPreviewSkin);
  dressPreview(character, wornTrail());
}

void ShopManager::setAvailability(const std::vector<SceneRef>& list, size_t count, int highest) {
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    auto* button = list[i] ? list[i]->getComponent<platform::Button>() : nullptr;
    if (!button) continue;
    // With highest 2, buttons 0, 1 and 2 are available. Widening to long long keeps the comparison
    // signed, so a highest of -1 makes none available instead of wrapping round to a huge unsigned
    // number.
    const bool available = static_cast<long long>(i) <= highest;
    button->interactable = available;
    platform::Image* background = button->targetGraphic ? button->targetGraphic.get()
                                                        : button->getComponent<platform::Image>();
    // Only available buttons are tinted; a locked one keeps the colour it already has.
    if (available && background) background->color = kUnlockedTint;
  }
}

void ShopManager::markEntries(const std::vector<SceneRef>& list, size_t count, int highest,
                              int chosen) {
  bool anyLocked = false;
  SceneObject* listObject = nullptr;
  for (size_t i = 0; i < count && i < list.size(); ++i) {
    SceneObject* entry = list[i].get();
    if (!entry) continue;
    const bool locked = static_cast<long long>(i) > highest;
    anyLocked = anyLocked || locked;
    // The parent of the first entry present stands for the whole list, because the hint is a
    // sibling of the buttons. If every entry is empty there is no parent, and the hint stays as it
    // was.
    if (!listObject) listObject = entry->parent();
    if (SceneObject* cover = entry->findChild("Locked")) cover->setActive(locked);
    if (SceneObject* rim = entry->findChild("Chosen"))
      rim->setActive(static_cast<long long>(i) == chosen);
  }
  // Set in both directions, so the hint goes away once nothing is locked. With count 4 and highest
  // 1, entries 2 and 3 are locked and it shows.
  if (SceneObject* hint = listObject ? listObject->findChild("LockedHint") : nullptr)
    hint->setActive(anyLocked);
}

void ShopManager::markCharacters() {
  markEntries(Buttons, players.size(), unlockedCH(engine().prefs()), wornCharacter());
}

void ShopManager::markTrails() {
  markEntries(TrailsButtons, TrailsButtons.size(), unlockedTr(engine().prefs()), wornTrail());
}

SceneObject* ShopManager::previewModel(int character) const {
  const SceneRef* model = character >= 0 && static_cast<size_t>(character) < players.size()
                              ? &players[static_cast<size_t>(character)]
                              : nullptr;
  return model ? model->get() : nullptr;
}

int ShopManager::wornCharacter() const {
  const int saved = selected(engine().prefs());
  // The fallback 0 is not checked itself: with no model at 0, previewModel(0) is null, and the
  // camera, trigger and dressing steps then do nothing.
  return previewModel(saved) ? saved : 0;
}

int ShopManager::wornTrail() const {
  const int saved = selectedbrec(engine().prefs());
  return entry(Breclets, saved) ? saved : 0;
}

void ShopManager::moveCameraTo(int character) {
  SceneObject* model = previewModel(character);
  if (!ShopCurrentCamera || !model) return;
  platform::Vec3 p = ShopCurrentCamera->position();
  // Only x changes, so the camera keeps its height and distance from the row of models.
  p.x = model->position().x;
  ShopCurrentCamera->setPosition(p);
}

void ShopManager::previewTrigger(int character, const char* trigger) {
  SceneObject* model = previewModel(character);
  auto* animator = model ? model->getComponent<platform::Animator>() : nullptr;
  if (animator) animator->setTrigger(trigger);
}

void ShopManager::dressPreview(int character, int trail) {
  SceneObject* model = previewModel(character);
  if (!model) return;
  HandBones hands = handBones(*model);
  lefthand = hands.left;
  righthand = hands.right;
  const platform::Template* bracelet = entry(Breclets, trail);
  for (SceneObject* bone : {hands.left, hands.right}) {
    if (!bone) continue;
    // Clearing must come before attaching: removeBracelets takes every child after the finger
    // bones, so in the other order it would take the new bracelet too. An invalid trail number
    // leaves the hand bare.
    removeBracelets(*bone);
    if (bracelet) engine().instantiate(*bracelet, bone);
  }
}

void ShopManager::redressRunner() {
  auto* runner = player ? player->getComponent<Player>() : nullptr;
  if (runner) runner->ChangeCH();
}

void ShopManager::ShopPanelOn() {
  if (ShopPanel) ShopPanel->setActive(true);
}

void ShopManager::SelectCh(int num) {
  if (!previewModel(num)) {
    engine().log().write("ShopManager: no character " + std::to_string(num) + " among the " +
                         std::to_string(players.size()) + " preview models; nothing chosen");
    return;
  }
  auto& prefs = engine().prefs();
  // The previous model is looked up before setSelected; afterwards wornCharacter would already
  // give the new number and the old model's animator would not be rebound.
  if (SceneObject* before = previewModel(wornCharacter()))
    if (auto* animator = before->getComponent<platform::Animator>()) animator->rebind();
  setSelected(prefs, num);
  previewTrigger(num, kPreviewSkin);
  moveCameraTo(num);
  // ChangeCH is passed no number, so the choice has to be in the preferences before this call.
  redressRunner();
  dressPreview(num, wornTrail());
  markCharacters();
}

void ShopManager::SelectTrail(int num) {
  if (!entry(Breclets, num)) {
    engine().log().write("ShopManager: no trail " + std::to_string(num) + " among the " +
                         std::to_string(Breclets.size()) + " bracelets; nothing chosen");
    return;
  }
  setSelectedbrec(engine().prefs(), num);
  redressRunner();
  dressPreview(wornCharacter(), num);
  // Reads the worn trail back from the preferences, so it must follow setSelectedbrec for the mark
  // to move to the new button.
  markTrails();
}

void ShopManager::styleTab(const SceneRef& tab, bool selected) {
  if (!tab) return;
  const float s = selected ? kSelectedTabScale : 1.0f;
  // The scale is set outright rather than multiplied, so choosing the same tab repeatedly leaves
  // it at 1.1.
  tab->setLocalScale({s, s, s});
  if (auto* background = tab->getComponent<platform::Image>())
    background->color = selected ? selectcolor : unselectcolor;
  if (platform::Image* icon = iconOf(tab))
    icon->color = selected ? selecticoncolor : unselecticoncolor;
}

void ShopManager::SelectOutfits() {
  previewTrigger(wornCharacter(), kPreviewSkin);
  styleTab(outfitbutton, true);
  styleTab(trailbutton, false);
}

void ShopManager::Selecttrails() {
  previewTrigger(wornCharacter(), kPreviewTrail);
  styleTab(outfitbutton, false);
  styleTab(trailbutton, true);
}

void ShopManager::RateUs() {
  // The opener takes the address as one argument and logs its own failure; the player has
  // gone to rate either way.
  engine().opener().openUrl(kStorePage + AndroidPackage);
  setRate(engine().prefs(), 1);
}

}  // namespace game
