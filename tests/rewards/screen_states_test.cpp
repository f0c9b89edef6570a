// What a player sees of the screens' states in the race scene as shipped: the shop's locked
// entries with their lock and where they are won, the worn entry set apart, the open tab marked,
// the video mark on every button that plays a rewarded video and on no other, and the prize box
// showing what was won.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/services/local_ad_service.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/ui_walk.h"
#include "reward_scene.h"

namespace {

using platform::SceneObject;

constexpr platform::Vec2 kScreen{1080, 1920};

class ScreenStates : public RewardScene {
 protected:
  // Every element drawn at some opacity, by path, with its box on the screen.
  std::map<std::string, platform::ScreenBox> seen() {
    std::map<std::string, platform::ScreenBox> out;
    walkUi(engine(), kScreen, [&](const platform::UiElement& e) {
      if (e.opacity > 0) out[e.object->path()] = e.box;
    });
    return out;
  }
  static bool inside(const platform::ScreenBox& in, const platform::ScreenBox& outer) {
    return in.x0 >= outer.x0 - 0.5f && in.y0 >= outer.y0 - 0.5f && in.x1 <= outer.x1 + 0.5f &&
           in.y1 <= outer.y1 + 0.5f;
  }
  void openShop() {
    shop().ShopPanelOn();
    frames(20);  // past the panel's appearance
  }
};

TEST_F(ScreenStates, ShopEntriesShowTheirLockAndTheWornOne) {
  struct Case {
    int unlocked;  // "UnlockedCH" and "UnlockedTr"
    int wornCharacter, wornTrail;
  };
  // A tampered count below 0 reads as 0: entry 0 is never shown locked.
  for (Case c : {Case{1, 1, 0}, Case{3, 0, 3}, Case{-4, 0, 0}}) {
    prefs().setInt("UnlockedCH", c.unlocked);
    prefs().setInt("UnlockedTr", c.unlocked);
    prefs().setInt("Selected", c.wornCharacter);
    prefs().setInt("Selectedbrec", c.wornTrail);
    open();
    const int highest = std::max(c.unlocked, 0);
    const bool anyLocked = highest < 3;
    for (const char* list : {"CharacterList", "TrailList"}) {
      openShop();
      if (std::string(list) == "TrailList") {
        ASSERT_TRUE(shop().trailbutton->getComponent<platform::Button>()->click());
        frames(1);
      }
      const auto drawn = seen();
      const std::string base = std::string("Canvas/ShopPanel/") + list + "/";
      const std::string entry =
          list == std::string("CharacterList") ? "CharacterButton" : "TrailButton";
      const int worn = list == std::string("CharacterList") ? c.wornCharacter : c.wornTrail;
      for (int i = 0; i < 4; ++i) {
        const std::string button = base + entry + std::to_string(i);
        ASSERT_TRUE(drawn.count(button)) << button;
        const auto lock = drawn.find(button + "/Locked/Lock");
        EXPECT_EQ(lock != drawn.end(), i > highest) << button << ", unlocked " << c.unlocked;
        if (lock != drawn.end()) {
          EXPECT_TRUE(inside(lock->second, drawn.at(button)));
          EXPECT_TRUE(drawn.count(button + "/Locked/Chest")) << "won from the chests";
        }
        EXPECT_EQ(drawn.count(button + "/Chosen/Rim") == 1, i == worn) << button;
      }
      EXPECT_EQ(drawn.count(base + "LockedHint") == 1, anyLocked) << list;
      const SceneObject* hint = engine().findPath(base + "LockedHint");
      if (anyLocked && hint) {
        EXPECT_NE(hint->getComponent<platform::Text>()->text.find("CHESTS"), std::string::npos);
      }
    }
  }
}

TEST_F(ScreenStates, ChoosingMovesTheWornMark) {
  prefs().setInt("UnlockedCH", 2);
  prefs().setInt("UnlockedTr", 2);
  open();
  openShop();
  shop().SelectCh(2);
  shop().SelectTrail(1);
  frames(1);
  const auto drawn = seen();
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(drawn.count("Canvas/ShopPanel/CharacterList/CharacterButton" + n + "/Chosen/Rim"),
              i == 2 ? 1u : 0u)
        << i;
    const SceneObject* rim =
        engine().findPath("Canvas/ShopPanel/TrailList/TrailButton" + n + "/Chosen");
    EXPECT_EQ(rim && rim->activeSelf(), i == 1) << i;
  }
}

TEST_F(ScreenStates, TheOpenTabIsMarkedFromTheStart) {
  open();
  openShop();
  auto& s = shop();
  auto marked = [&](const platform::Ref<SceneObject>& tab) {
    return tab->getComponent<platform::Image>()->color == s.selectcolor &&
           tab->child(0)->getComponent<platform::Image>()->color == s.selecticoncolor &&
           tab->localScale().x > 1.05f;
  };
  auto plain = [&](const platform::Ref<SceneObject>& tab) {
    return tab->getComponent<platform::Image>()->color == s.unselectcolor &&
           tab->child(0)->getComponent<platform::Image>()->color == s.unselecticoncolor &&
           tab->localScale().x == 1.0f;
  };
  ASSERT_TRUE(find("Canvas/ShopPanel/CharacterList").activeSelf());
  EXPECT_TRUE(marked(s.outfitbutton)) << "the characters' list is open";
  EXPECT_TRUE(plain(s.trailbutton));
  EXPECT_NE(s.selectcolor, s.unselectcolor);
}

// Every button of the end panel and the reward screen is pressed once: those that ask for a
// rewarded video carry the video mark, inside the button, and no other does.
TEST_F(ScreenStates, TheButtonsThatPlayAVideoCarryItsMark) {
  prefs().setInt("rate", 1);
  open();
  for (const char* shown :
       {"Canvas/EndPanel", "Canvas/EndPanel/WinPanel", "Canvas/EndPanel/WinPanel/WinLootButton",
        "Canvas/EndPanel/LosePanel", "Canvas/subShopPanel", "Canvas/subShopPanel/Get3xButton"})
    find(shown).setActive(true);
  frames(20);
  const auto drawn = seen();
  std::vector<const SceneObject*> buttons;
  for (const char* panel : {"Canvas/EndPanel", "Canvas/subShopPanel"}) {
    std::vector<const SceneObject*> stack{&find(panel)};
    while (!stack.empty()) {
      const SceneObject* o = stack.back();
      stack.pop_back();
      if (o->name() == "Boxes") continue;  // the reward boxes are opened with keys
      if (o->getComponent<platform::Button>() && o->activeInHierarchy()) buttons.push_back(o);
      for (const auto& child : o->children()) stack.push_back(child.get());
    }
  }
  ASSERT_GE(buttons.size(), 7u);

  auto& ads = services().ads;
  int videos = 0;
  for (const SceneObject* b : buttons) {
    const int before = ads.rewardedRequested();
    const bool pressed = b->getComponent<platform::Button>()->click();
    const bool playsVideo = ads.rewardedRequested() > before;
    videos += playsVideo;
    const auto mark = drawn.find(b->path() + "/VideoMark");
    EXPECT_TRUE(pressed) << b->path();
    EXPECT_EQ(mark != drawn.end(), playsVideo) << b->path();
    if (mark != drawn.end()) {
      EXPECT_TRUE(inside(mark->second, drawn.at(b->path()))) << b->path();
    }
  }
  EXPECT_EQ(videos, 3) << "open now, skip, three more keys";
}

TEST_F(ScreenStates, ThePrizeBoxShowsTheRunnerWon) {
  prefs().setInt("rate", 1);
  prefs().setInt("UnlockedCH", 1);
  prefs().setFloat("BestR", 0);  // a character's turn
  open();
  openScreen();
  auto& s = screen();
  ASSERT_TRUE(s.skin);
  const platform::RenderTexture* preview = s.BestSkin->getComponent<platform::RawImage>()->texture;
  ASSERT_NE(preview, nullptr);
  SceneObject& prize = *box(s.characterNum).child(2);
  EXPECT_FALSE(prize.activeInHierarchy());
  ASSERT_TRUE(pressBox(s.characterNum));
  seconds(0.6);
  const auto drawn = seen();
  ASSERT_TRUE(drawn.count(prize.path()));
  // The picture the reward screen's camera draws of the runner previewed, the one just won.
  const auto* picture = prize.getComponent<platform::RawImage>();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->texture, preview);
  EXPECT_TRUE(inside(drawn.at(prize.path()), drawn.at(box(s.characterNum).path())));
  EXPECT_TRUE(drawn.count(prize.path() + "/Label"));
  EXPECT_GE(backend_.renderer().picturesDrawn(), 1);
}

TEST_F(ScreenStates, ThePrizeBoxShowsTheTrailWon) {
  prefs().setInt("rate", 1);
  prefs().setInt("UnlockedTr", 1);
  prefs().setFloat("BestR", 1);  // a trail's turn
  open();
  openScreen();
  auto& s = screen();
  ASSERT_TRUE(s.trail);
  const platform::Sprite next = s.BestTrail->getComponent<platform::Image>()->sprite;
  EXPECT_EQ(next, s.trais[2]);
  ASSERT_TRUE(pressBox(s.trailNum));
  seconds(0.6);
  SceneObject& prize = *box(s.trailNum).child(3);
  const auto drawn = seen();
  ASSERT_TRUE(drawn.count(prize.path()));
  EXPECT_EQ(prize.getComponent<platform::Image>()->sprite, next) << "the trail the preview showed";
  EXPECT_TRUE(drawn.count(prize.path() + "/Label"));
  EXPECT_TRUE(drawn.count(s.BestTrail->path() + "/Label")) << "the preview says what it is";
}

}  // namespace
