// The character and trail shop on the race scene as shipped: which buttons are offered, what a
// choice stores and re-dresses, the tabs, and the rate action.
#include <gtest/gtest.h>

#include <limits>

#include "progress/saved_progress.h"
#include "reward_scene.h"
#include "runner/course_vocabulary.h"
#include "runner/preview_model.h"

namespace {

// Checks the shop from the save to the models: stored choices are read as the scene opens, and new
// ones are made through buttons or direct calls to SelectCh and SelectTrail. A choice reaches
// three places, namely the save, the preview model in the shop and the runner in the race.
// Replaced bracelets are only marked for removal at first, so tests run a frame before counting a
// hand's children or looking at the runner. The helpers look objects up afresh at each call, which
// matters because choosing a character changes the runner's model.
class Shop : public RewardScene {
 protected:
  platform::Button& characterButton(int i) {
    return *shop().Buttons[static_cast<size_t>(i)]->getComponent<platform::Button>();
  }
  platform::Button& trailButton(int i) {
    return *shop().TrailsButtons[static_cast<size_t>(i)]->getComponent<platform::Button>();
  }
  SceneObject& preview(int i) { return *shop().players[static_cast<size_t>(i)]; }
  // Names of what a hand bone carries after its finger bones, once removals have taken effect.
  static std::vector<std::string> bracelets(const SceneObject* bone) {
    std::vector<std::string> out;
    // Children 0 to 4 are the finger bones, so bracelets begin at 5. One awaiting removal is still
    // a child until the frame ends and is skipped, and a bone that was not found gives an empty
    // list.
    for (int i = 5; bone && i < bone->childCount(); ++i)
      if (!bone->child(i)->removalPending()) out.push_back(bone->child(i)->name());
    return out;
  }
  std::vector<std::string> previewBracelets(int i, std::string_view hand) {
    return bracelets(preview(i).findPath(hand));
  }
  std::string braceletName(int trail) {
    return shop().Breclets[static_cast<size_t>(trail)]->name();
  }
  // Fetched by position on each use; a reference kept across a character change could point to the
  // model that was replaced.
  SceneObject& runnerModel() { return *runner().object().child(0)->child(1); }
  void openShop() {
    find("Canvas/GamePanel/ShopPanelOnButton").getComponent<platform::Button>()->click();
  }
  void showTrails() { shop().trailbutton->getComponent<platform::Button>()->click(); }
};

TEST_F(Shop, OnlyTheUnlockedButtonsAreOfferedAndTintedAsData) {
  struct Case {
    int unlocked;
    int offered;
  };
  // A tampered count below 0 reads as 0: number 0 stays offered.
  for (Case c : {Case{0, 1}, Case{3, 4}, Case{-5, 1}, Case{std::numeric_limits<int>::min(), 1}}) {
    // Both counts get the same value so that one loop can check both lists. The number offered is
    // the count, raised to at least 0, plus 1: 3 offers all four buttons, and the lowest int still
    // offers one.
    prefs().setInt("UnlockedCH", c.unlocked);
    prefs().setInt("UnlockedTr", c.unlocked);
    open();
    for (int i = 0; i < 4; ++i) {
      const bool available = i < c.offered;
      for (platform::Button* b : {&characterButton(i), &trailButton(i)}) {
        EXPECT_EQ(b->interactable, available) << "unlocked " << c.unlocked << ", button " << i;
        const platform::Color tint = b->targetGraphic->color;
        if (available)
          EXPECT_EQ(tint, (platform::Color{0, 61, 0, 255}));
        else
          EXPECT_EQ(tint, (platform::Color{0.3f, 0.3f, 0.35f, 1})) << "the scene's own colour";
      }
    }
  }
}

TEST_F(Shop, AtStartTheCameraStandsBeforeTheSavedCharacterWearingTheSavedTrail) {
  prefs().setInt("Selected", 2);
  prefs().setInt("Selectedbrec", 1);
  open();
  EXPECT_EQ(shop().ShopCurrentCamera->position().x, preview(2).position().x);
  EXPECT_EQ(preview(2).getComponent<platform::Animator>()->triggerCount("PreviewSkin"), 1);
  // Comparing whole lists checks the count along with the name, so a second bracelet on the hand
  // would fail as surely as a wrong one.
  EXPECT_EQ(previewBracelets(2, game::kLeftHandPath), std::vector{braceletName(1)});
  EXPECT_EQ(previewBracelets(2, game::kRightHandPath), std::vector{braceletName(1)});
  // The shop's own idea of the left hand must be the bone of the model on view, not that of
  // another preview.
  EXPECT_EQ(shop().leftHand(), preview(2).findPath(game::kLeftHandPath));
}

TEST_F(Shop, ChoosingACharacterStoresItMovesTheCameraAndRedressesTheRunner) {
  prefs().setInt("UnlockedCH", 3);
  prefs().setInt("Selectedbrec", 2);
  open();
  auto* before = preview(0).getComponent<platform::Animator>();
  // Taken as a baseline because opening the scene may already have rebound the animator; only the
  // one extra rebind caused by leaving this model counts.
  const int rebinds = before->rebindCount();
  openShop();
  ASSERT_TRUE(characterButton(3).click());
  EXPECT_EQ(game::selected(prefs()), 3);
  EXPECT_EQ(before->rebindCount(), rebinds + 1);
  EXPECT_EQ(preview(3).getComponent<platform::Animator>()->triggerCount("PreviewSkin"), 1);
  EXPECT_EQ(shop().ShopCurrentCamera->position().x, preview(3).position().x);
  // A model never dressed before: one bracelet per hand, nothing removed.
  EXPECT_EQ(previewBracelets(3, game::kLeftHandPath), std::vector{braceletName(2)});
  // Five fingers and one bracelet. childCount() also counts children awaiting removal, so 6 before
  // any frame has run means nothing had to be taken off.
  EXPECT_EQ(preview(3).findPath(game::kLeftHandPath)->childCount(), 6);
  frames(1);
  EXPECT_EQ(runnerModel().name(), runner().players[3]->name());
  EXPECT_EQ(bracelets(runnerModel().findPath(game::kRightHandPath)).size(), 1u);
}

TEST_F(Shop, ChoosingTheSameCharacterAgainReplacesItsBraceletsOnePerHand) {
  open();
  // Together with the dressing at start, the same bracelet is put on repeatedly within one frame.
  // Each round must mark the previous one for removal, or the list below would hold several.
  for (int i = 0; i < 3; ++i) shop().SelectCh(0);
  EXPECT_EQ(previewBracelets(0, game::kLeftHandPath), std::vector{braceletName(0)});
  // Lets the pending removals happen. The raw child count then has to come back to five fingers
  // plus one bracelet, showing that the old ones are really gone and not just skipped.
  frames(1);
  for (auto hand : {game::kLeftHandPath, game::kRightHandPath})
    EXPECT_EQ(preview(0).findPath(hand)->childCount(), 6) << hand;
}

TEST_F(Shop, ChoosingATrailStoresItAndDressesTheRunnerAndThePreview) {
  prefs().setInt("UnlockedTr", 3);
  open();
  openShop();
  showTrails();
  ASSERT_TRUE(trailButton(2).click());
  EXPECT_EQ(game::selectedbrec(prefs()), 2);
  // One frame lets the change settle on the runner as well as the preview before both are read.
  frames(1);
  for (auto hand : {game::kLeftHandPath, game::kRightHandPath}) {
    EXPECT_EQ(previewBracelets(0, hand), std::vector{braceletName(2)}) << hand;
    EXPECT_EQ(bracelets(runnerModel().findPath(hand)), std::vector{braceletName(2)}) << hand;
  }
}

TEST_F(Shop, NumbersOutsideTheListsChooseNothing) {
  open();
  shop().SelectCh(7);
  shop().SelectTrail(-1);
  // The keys must be absent altogether: a refused number may not be stored, nor a default written
  // in its place. The log still gets one line for each refusal.
  EXPECT_FALSE(prefs().has("Selected"));
  EXPECT_FALSE(prefs().has("Selectedbrec"));
  EXPECT_EQ(logLines("ShopManager: no").size(), 2u);
}

TEST_F(Shop, TheTabsSwapSizeAndColours) {
  open();
  auto& s = shop();
  openShop();
  auto background = [](const platform::Ref<SceneObject>& tab) {
    return tab->getComponent<platform::Image>()->color;
  };
  auto icon = [](const platform::Ref<SceneObject>& tab) {
    return tab->child(0)->getComponent<platform::Image>()->color;
  };
  ASSERT_TRUE(s.trailbutton->getComponent<platform::Button>()->click());
  EXPECT_EQ(s.trailbutton->localScale(), (platform::Vec3{1.1f, 1.1f, 1.1f}));
  EXPECT_EQ(s.outfitbutton->localScale(), (platform::Vec3{1, 1, 1}));
  EXPECT_EQ(background(s.trailbutton), s.selectcolor);
  EXPECT_EQ(icon(s.trailbutton), s.selecticoncolor);
  EXPECT_EQ(background(s.outfitbutton), s.unselectcolor);
  EXPECT_EQ(icon(s.outfitbutton), s.unselecticoncolor);
  EXPECT_TRUE(find("Canvas/ShopPanel/TrailList").activeSelf());
  EXPECT_FALSE(find("Canvas/ShopPanel/CharacterList").activeSelf());
  EXPECT_EQ(preview(0).getComponent<platform::Animator>()->triggerCount("PreviewTrail"), 1);
  // This one trigger comes from the start of the scene. Opening the trail tab plays its own
  // preview and must not add to it; going back to the characters below raises it to 2.
  EXPECT_EQ(preview(0).getComponent<platform::Animator>()->triggerCount("PreviewSkin"), 1);

  ASSERT_TRUE(s.outfitbutton->getComponent<platform::Button>()->click());
  EXPECT_EQ(s.outfitbutton->localScale(), (platform::Vec3{1.1f, 1.1f, 1.1f}));
  EXPECT_EQ(s.trailbutton->localScale(), (platform::Vec3{1, 1, 1}));
  EXPECT_EQ(background(s.outfitbutton), s.selectcolor);
  EXPECT_EQ(icon(s.trailbutton), s.unselecticoncolor);
  EXPECT_TRUE(find("Canvas/ShopPanel/CharacterList").activeSelf());
  EXPECT_EQ(preview(0).getComponent<platform::Animator>()->triggerCount("PreviewSkin"), 2);
}

TEST_F(Shop, TheShopButtonOpensThePanelAndItsOwnButtonClosesIt) {
  open();
  ASSERT_TRUE(find("Canvas/GamePanel/ShopPanelOnButton").getComponent<platform::Button>()->click());
  EXPECT_TRUE(shop().ShopPanel->activeSelf());
  ASSERT_TRUE(find("Canvas/ShopPanel/CloseButton").getComponent<platform::Button>()->click());
  EXPECT_FALSE(shop().ShopPanel->activeSelf());
}

TEST_F(Shop, TheShopButtonIsOfferedAtTheStartLineOnly) {
  open();
  SceneObject& shopButton = find("Canvas/GamePanel/ShopPanelOnButton");
  EXPECT_TRUE(shopButton.activeInHierarchy());
  ASSERT_TRUE(find("Canvas/GamePanel/playeButton").getComponent<platform::Button>()->click());
  seconds(0.1);
  // Looks at the whole hierarchy, since the button may be hidden through a parent while its own
  // flag stays set.
  EXPECT_FALSE(shopButton.activeInHierarchy()) << "a shop opened mid-race would cover the race";
}

TEST_F(Shop, RatingOpensTheStorePageAsOneAddressAndCountsEvenWhenItFails) {
  for (bool opens : {true, false}) {
    // Reset on each pass, because the first one leaves it at 1 and the second would then prove
    // nothing.
    prefs().setInt("rate", 0);
    open();
    services().opener.setResult(opens);
    find("Canvas/RatePanel").setActive(true);
    ASSERT_TRUE(find("Canvas/RatePanel/RateUsButton").getComponent<platform::Button>()->click());
    // The package name is joined to the prefix, and the opener receives the result as a single
    // string. The last entry is compared because the list may grow with each pass.
    EXPECT_EQ(services().opener.opened().back(), "market://details?id=" + shop().AndroidPackage);
    EXPECT_EQ(game::rate(prefs()), 1) << (opens ? "opened" : "failed to open");
    EXPECT_FALSE(find("Canvas/RatePanel").activeSelf());
  }
}

}  // namespace
