// The reward screen and the shop of the race scene: the layout and wiring their code relies on.
#include <filesystem>
#include <string>

#include "content/check_rules.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "race/game_manager.h"
#include "rewards/level_complete_shop_manager.h"
#include "rewards/shop_manager.h"
#include "runner/player.h"

namespace content {

namespace {

using platform::SceneObject;
using SceneRef = platform::Ref<SceneObject>;

// An exact count: eight or ten entries in Buttons are both reported, while kKeys is only a minimum
// and a fourth key icon passes.
constexpr int kBoxes = 9;
constexpr int kKeys = 3;

// Gathers the problems of one scene file. A failed rule is added to the report and checking goes
// on, so one pass can list several faults. The engine, file name and report are held by reference
// and must outlive the checker.
class Checker {
 public:
  Checker(const platform::Engine& engine, const std::string& file, Report& report)
      : engine_(engine), file_(file), report_(report) {}

  // Reports and returns in either case, without throwing. A caller that goes on to use what it has
  // just tested needs a guard of its own.
  void need(bool ok, const SceneObject& at, const std::string& what) {
    if (!ok) report_.add(file_, at.path(), what);
  }
  // A field naming a scene object.
  bool set(const SceneRef& ref, const SceneObject& owner, const std::string& field) {
    // An empty reference is blamed on the owner, since there is no object to point at. The result
    // tells the caller whether the reference may be followed.
    need(static_cast<bool>(ref), owner, field + " names no object");
    return static_cast<bool>(ref);
  }
  // Looks for one binding with this target kind and method; further bindings on the same button
  // are allowed. An object without a Button gets the same message as one bound elsewhere.
  void boundTo(const SceneObject& button, const char* kind, const char* method) {
    const auto* b = button.getComponent<platform::Button>();
    bool found = false;
    // The conditional makes a temporary list, empty when there is no Button, and the loop keeps it
    // alive while it runs.
    for (const auto& binding : b ? b->onClick : std::vector<platform::ButtonBinding>{})
      found = found || (binding.target && binding.target->typeInfo().kind == kind &&
                        binding.method == method);
    need(found, button, std::string("a Button bound to ") + kind + "." + method);
  }
  // The name is taken relative to the assets folder and must lead to a regular file, so the name
  // of a folder is reported. The disk is asked only when the sprite is set.
  void sprite(const platform::Sprite& s, const SceneObject& owner, const std::string& field) {
    namespace fs = std::filesystem;
    need(s && fs::is_regular_file(fs::path(engine_.assetsDir()) / s.name), owner,
         field + " names no picture file under the assets folder: \"" + s.name + "\"");
  }

  // Children are known by their position, so reordering them in the scene breaks these rules.
  // Child 2, the character prize, is only counted here.
  void rewardBox(const SceneObject& box) {
    need(box.getComponent<platform::Button>() != nullptr, box, "a reward box needs a Button");
    need(box.childCount() >= 4, box,
         "a reward box needs four children: body, coin display, "
         "character prize, trail prize");
    // The shortage is already reported; going on would follow children that do not exist.
    if (box.childCount() < 4) return;
    const SceneObject& body = *box.child(0);
    need(body.getComponent<platform::Animator>() != nullptr, body,
         "the box body needs an Animator");
    need(body.findChild("Lid") != nullptr, body, "the box body needs a child named \"Lid\"");
    const SceneObject& coins = *box.child(1);
    need(coins.getComponent<platform::CanvasGroup>() && coins.getComponent<platform::Animator>(),
         coins, "the coin display needs a CanvasGroup and an Animator");
    need(coins.child(0) && coins.child(0)->getComponent<platform::Text>(), coins,
         "the coin display's child 0 needs a Text with the coin amount");
    const SceneObject& trail = *box.child(3);
    need(trail.getComponent<platform::Image>() && trail.getComponent<platform::Animator>(), trail,
         "the trail prize visual needs an Image and an Animator");
  }

  void screen(const game::LevelCompleteShopManager& s) {
    const SceneObject& o = s.object();
    // A wrong count does not stop the check: with eight boxes the count is reported and each of
    // the eight is still examined.
    need(s.Buttons.size() == kBoxes, o, "LevelCompleteShopManager.Buttons needs the nine boxes");
    for (const auto& box : s.Buttons)
      if (set(box, o, "an entry of LevelCompleteShopManager.Buttons")) rewardBox(*box);
    need(s.keys.size() >= kKeys, o, "LevelCompleteShopManager.keys needs three key icons");
    for (const auto& key : s.keys) set(key, o, "an entry of LevelCompleteShopManager.keys");
    need(!s.players.empty(), o, "LevelCompleteShopManager.players holds no model");
    // The index goes into the message so that the faulty entry can be found. An empty list passes.
    for (size_t i = 0; i < s.trais.size(); ++i)
      sprite(s.trais[i], o, "LevelCompleteShopManager.trais[" + std::to_string(i) + "]");
    need(!s.coinsNumbers.empty(), o, "LevelCompleteShopManager.coinsNumbers holds no amount");
    for (const auto* field : {&s.Camera, &s.Get3xButton, &s.chooseText, &s.subShopPanel,
                              &s.RatePanel, &s.BestSkin, &s.EndPanel})
      set(*field, o, "a scene object field of LevelCompleteShopManager");
    if (set(s.BestTrail, o, "LevelCompleteShopManager.BestTrail"))
      need(s.BestTrail->getComponent<platform::Image>() != nullptr, *s.BestTrail,
           "BestTrail needs an Image");
    // An unset button was reported by the loop above, so here it is only kept from being followed.
    if (s.Get3xButton) boundTo(*s.Get3xButton, "LevelCompleteShopManager", "GetThreeReward");
    need(static_cast<bool>(s.Coinstext), o, "LevelCompleteShopManager.Coinstext names no Text");
  }

  // The shop's two tabs share this shape. An unset tab ends the check early, because the next rule
  // blames the tab itself.
  void tab(const SceneRef& t, const SceneObject& owner, const std::string& field) {
    if (!set(t, owner, field)) return;
    need(t->getComponent<platform::Image>() && t->child(0) &&
             t->child(0)->getComponent<platform::Image>(),
         *t, field + " needs a background Image and an icon Image at child 0");
  }

  void shop(const game::ShopManager& s) {
    const SceneObject& o = s.object();
    need(!s.players.empty(), o, "ShopManager.players holds no preview model");
    // Each model that is set must also pass the shared rig rules, which write to the same report.
    for (const auto& model : s.players)
      if (set(model, o, "an entry of ShopManager.players")) checkRig(*model, file_, report_);
    // Spare buttons are allowed, missing ones are not: five models pass with six buttons and fail
    // with four.
    need(s.Buttons.size() >= s.players.size(), o,
         "ShopManager.Buttons needs a button for every preview model");
    // The opposite direction to the models: three trail buttons over four Breclets pass, but a
    // button with no entry behind it is reported.
    need(s.TrailsButtons.size() <= s.Breclets.size(), o,
         "ShopManager.TrailsButtons has buttons for trails that ShopManager.Breclets lacks");
    for (const auto* list : {&s.Buttons, &s.TrailsButtons})
      for (const auto& b : *list)
        if (set(b, o, "a shop button"))
          need(b->getComponent<platform::Button>() != nullptr, *b, "a shop button needs a Button");
    tab(s.outfitbutton, o, "ShopManager.outfitbutton");
    tab(s.trailbutton, o, "ShopManager.trailbutton");
    set(s.ShopPanel, o, "ShopManager.ShopPanel");
    set(s.ShopCurrentCamera, o, "ShopManager.ShopCurrentCamera");
    need(s.player && s.player->getComponent<game::Player>(), o,
         "ShopManager.player names no object with a Player");
  }

 private:
  const platform::Engine& engine_;
  const std::string& file_;
  Report& report_;
};

}  // namespace

// Runs the screen rules, then the shop rules, and last the two buttons that GameManager holds but
// LevelCompleteShopManager must answer.
void checkRewards(platform::Engine& engine, const std::string& file, Report& report) {
  Checker check(engine, file, report);
  auto* screen = engine.findObjectOfType<game::LevelCompleteShopManager>();
  auto* shop = engine.findObjectOfType<game::ShopManager>();
  auto* gm = engine.findObjectOfType<game::GameManager>();
  // Both are followed below, so the check stops if either is missing. The path is empty because no
  // object can be blamed.
  if (!screen || !shop) {
    report.add(file, "", "the race scene needs a LevelCompleteShopManager and a ShopManager");
    return;
  }
  check.screen(*screen);
  check.shop(*shop);
  // Optional here: a missing GameManager or an unset button is passed over in silence, and only a
  // button that is set must have the right binding.
  if (gm && gm->WinLootButton)
    check.boundTo(*gm->WinLootButton, "LevelCompleteShopManager", "GetMyLoot");
  if (gm && gm->WinInstantLootButton)
    check.boundTo(*gm->WinInstantLootButton, "LevelCompleteShopManager", "GetInstanLoot");
}

}  // namespace content
