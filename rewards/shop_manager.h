#pragma once
// The character and trail shop: the player chooses the runner's outfit and bracelet trail among
// those unlocked. A choice is stored at once, the shop's camera moves to the chosen preview
// model, which plays its preview and wears the bracelet, and the runner is re-dressed. The shop
// also holds the rate action of the reward screen's rate prompt.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace platform {
class Template;
}

namespace game {

class ShopManager : public platform::Component {
  ROOFTOP_COMPONENT(ShopManager)
 public:
  using SceneRef = platform::Ref<platform::SceneObject>;

  // The tint handed to the background image of an available button, as it stands: the
  // interface clamps each component to 1 when it draws.
  static constexpr platform::Color kUnlockedTint{0, 61, 0, 255};

  // --- Fields, in declaration order; all set by the scene. -----------------------------------
  SceneRef ShopPanel;
  SceneRef ShopCurrentCamera;                       // moved sideways to the chosen preview model
  SceneRef player;                                  // the player's runner
  std::vector<SceneRef> players;                    // preview models, by character number
  std::vector<SceneRef> Buttons;                    // character buttons, by character number
  std::vector<SceneRef> TrailsButtons;              // trail buttons, by trail number
  std::vector<const platform::Template*> Breclets;  // bracelet templates, by trail number
  std::string AndroidPackage;                       // application id of the store page
  SceneRef outfitbutton;  // tab of the character list: background image, icon at child 0
  SceneRef trailbutton;   // tab of the trail list, built the same way
  platform::Color selectcolor = platform::Color::white();
  platform::Color unselectcolor = platform::Color::white();
  platform::Color selecticoncolor = platform::Color::white();
  platform::Color unselecticoncolor = platform::Color::white();

  // The button states, the camera and the dressed preview of the saved character.
  void start() override;

  void ShopPanelOn();
  void SelectCh(int num);
  void SelectTrail(int num);
  void SelectOutfits();
  void Selecttrails();
  void RateUs();

  // The hand bones of the preview model dressed last (null before the first).
  platform::SceneObject* leftHand() const { return lefthand.get(); }
  platform::SceneObject* rightHand() const { return righthand.get(); }

 private:
  // Buttons 0..count-1 of `list`: available up to `highest`, tinted; the others non-interactive.
  static void setAvailability(const std::vector<SceneRef>& list, size_t count, int highest);
  // What a player sees of buttons 0..count-1 of `list`: each locked one (above `highest`) shows
  // its "Locked" child, the worn one (`chosen`) its "Chosen" child, and the list's "LockedHint"
  // (beside the buttons) shows while any is locked.
  static void markEntries(const std::vector<SceneRef>& list, size_t count, int highest, int chosen);
  void markCharacters();
  void markTrails();
  platform::SceneObject* previewModel(int character) const;
  // The saved character and trail, as worn: a number outside the lists counts as 0.
  int wornCharacter() const;
  int wornTrail() const;
  void moveCameraTo(int character);
  void previewTrigger(int character, const char* trigger);
  // Keeps the hand bones of the model and puts a copy of bracelet `trail` on each, replacing
  // any bracelet the model wears already.
  void dressPreview(int character, int trail);
  void redressRunner();
  void styleTab(const SceneRef& tab, bool selected);

  SceneRef lefthand;
  SceneRef righthand;
};

}  // namespace game
