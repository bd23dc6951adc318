#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/hud/UIBadge.h"
#include "app/hud/UIMainMenuItem.h"
#include "app/hud/UISideMenu.h"
#include "app/hud/UITutorialGuide.h"
#include "app/lobby/UIAvatarNameTag.h"
#include "app/lobby/UIChatBalloon.h"
#include "app/lobby/UIEmoteBalloon.h"
#include "app/lobby/UILobbyArea.h"
#include "app/ui/UIAlerter.h"
#include "app/startup/AppBootstrap.h"
#include "app/ui/UIPopup.h"
#include "app/ui/UIPopupManager.h"
#include "app/views/ViewManager.h"
#include "app/widgets/UIBackground.h"
#include "app/widgets/UIButtonScale.h"
#include "app/widgets/UIButtonSound.h"
#include "app/widgets/UIListItem.h"
#include "app/widgets/UITabItem.h"
#include "app/widgets/UIToggle.h"
#include "app/widgets/UIWidgetManager.h"
#include "e2e/support/AppSession.h"
#include "foundation/utils/Tutorial.h"
#include "net/Session.h"
#include "app/sound/Mixer.h"
#include "app/ui/LayoutChecks.h"
#include "app/ui/ScreenZones.h"
#include "app/views/View.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Prefs.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "screens/cards/CardView.h"
#include "screens/decks/UIDeckChangePopup.h"
#include "screens/missions/UIMissionPopup.h"
#include "screens/modes/UIGameModePopup.h"
#include "screens/profile/UIUserInfoPopup.h"
#include "screens/results/UIPromotePopup.h"
#include "screens/season/UISeasonInfo.h"
#include "screens/social/UIChatPopup.h"
#include "screens/shop/UIPriceTag.h"

namespace e2e {
namespace {

// An object's name with its parent's, which tells apart buttons of one name on two panels.
std::string Place(const eng::GameObject& object) {
  const eng::Transform* parent = object.GetTransform().Parent();
  return (parent ? parent->GetGameObject().Name() + "/" : std::string()) + object.Name();
}

// The tap targets under `root` (the whole scene when null), inactive ones included, that give no
// click or no punch. The menu items punch their own icon when their view comes, so they owe only
// the sound.
std::vector<std::string> SilentButtons(const eng::GameObject* root = nullptr) {
  const auto under = [root](const eng::Component& part) {
    for (const eng::Transform* at = &part.GetTransform(); at; at = at->Parent()) {
      if (root == nullptr || &at->GetGameObject() == root) return true;
    }
    return false;
  };
  std::set<const eng::GameObject*> buttons;
  const auto collect = [&](const auto& found) {
    for (const eng::Component* part : found) {
      if (under(*part)) buttons.insert(&part->GetGameObject());
    }
  };
  collect(eng::Object::FindObjectsOfType<eng::Button>(true));
  collect(eng::Object::FindObjectsOfType<eng::Toggle>(true));
  collect(eng::Object::FindObjectsOfType<UITabItem>(true));
  collect(eng::Object::FindObjectsOfType<UIToggle>(true));
  std::vector<std::string> silent;
  for (const eng::GameObject* button : buttons) {
    if (!button->GetComponent<UIButtonSound>() || !button->GetComponent<UIButtonScale>()) silent.push_back(Place(*button));
  }
  for (const UIMainMenuItem* item : eng::Object::FindObjectsOfType<UIMainMenuItem>(true)) {
    const UIButtonSound* sound = item->GetComponent<UIButtonSound>();
    if (!sound || sound->type != UIButtonSound::Type::Big) silent.push_back(Place(item->GetGameObject()) + " (big click)");
  }
  return silent;
}

// Every badge of the scene, inactive ones included: its type and the button it sits on, a bottom
// menu item by the view it opens ("menu 3").
std::set<std::pair<BadgeType, std::string>> Badges() {
  std::set<std::pair<BadgeType, std::string>> badges;
  for (const UIBadge* badge : eng::Object::FindObjectsOfType<UIBadge>(true)) {
    const eng::Transform* button = badge->GetTransform().Parent();
    std::string owner;
    if (const UIMainMenuItem* item = button ? button->GetGameObject().GetComponent<UIMainMenuItem>() : nullptr) {
      owner = "menu " + std::to_string(static_cast<int>(item->type));
    } else if (button) {
      owner = Place(button->GetGameObject());
    }
    badges.emplace(badge->type, owner);
  }
  return badges;
}

// The tutorial guide of that type and the button it points at; null when the scene has none.
const UITutorialGuide* Guide(TutorialType type) {
  for (const UITutorialGuide* guide : eng::Object::FindObjectsOfType<UITutorialGuide>(true)) {
    if (guide->type == type) return guide;
  }
  return nullptr;
}
std::string GuidedButton(const UITutorialGuide& guide) { return guide.GetTransform().Parent()->GetGameObject().Name(); }
bool GuideShown(const UITutorialGuide& guide) { return guide.root && guide.root->ActiveInHierarchy(); }

// The tutorial flags as the settings file on the device holds them.
bool SavedAsCompleted(TutorialType type) {
  const eng::Prefs onDisk(eng::Prefs::Default().File());
  return Tutorial::IsCompleted(type, onDisk);
}

std::map<ViewType, UIBackground*> Backgrounds() {
  std::map<ViewType, UIBackground*> found;
  for (UIBackground* background : eng::Object::FindObjectsOfType<UIBackground>(true)) found[background->view] = background;
  return found;
}
bool BackgroundShown(UIBackground& background) {
  const eng::RawImage* image = background.Image();
  return image && image->GetGameObject().ActiveInHierarchy();
}

// The shipped main scene, built as the executable builds it, with a new player in the lobby: the
// test server keeps the account, its decks and the requests it heard.
class MainSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = TestServer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    server.emplace(AppSession::ServerOptions());
    const auto folder = std::filesystem::temp_directory_path() /
                        ("cardlane-main-scene-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    session = std::make_unique<AppSession>(*server, 1280, 720, folder);
    Await([] {
      const AppBootstrap* title = eng::Object::FindObjectOfType<AppBootstrap>();
      return title && title->IsReady();
    }, "the title got the server's address");
    silentOnTitle = SilentButtons();
    session->EnterAsNewPlayer("Composer");
    // What is placed and what the server heard are checked, not pixels.
    session->SetDrawing(false);
  }
  void TearDown() override { session.reset(); }

  void Await(const std::function<bool()>& done, const std::string& what) {
    if (!session->PumpUntil(done)) throw std::runtime_error("the client stopped before " + what);
  }
  // Through the bottom menu, up to the end of the slide and the backdrop's fade.
  void Open(ViewType view) {
    session->Tap("Item" + std::to_string(static_cast<int>(view)));
    Await([view] { return ViewManager::CurrentViewType() == view; }, "the view changed");
    session->Run(1.0);
  }
  // A tap at the centre of an object, whatever else of its name is shown.
  void Tap(const eng::GameObject& object) {
    session->Run(0.0);
    const auto corners = object.GetComponent<eng::RectTransform>()->GetWorldCorners();
    session->Tap({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
  }

  std::vector<std::string> Clicks() const { return audio.EffectsPlayed(static_cast<int>(Mixer::Ui)); }

  // Taken on the title, before the way in.
  std::vector<std::string> silentOnTitle;
  // The speaker is the outside world: what the client plays is recorded.
  eng::RecordingAudioBackend audio;
  eng::ScopedAudio speaker{audio};
  std::optional<ServerInstance> server;
  std::unique_ptr<AppSession> session;
};

TEST_F(MainSceneTest, EveryButtonClicksAndPunchesAndEveryMarkerSitsWhereThePlayerLooks) {
  EXPECT_EQ(silentOnTitle, std::vector<std::string>{}) << "the title";
  EXPECT_EQ(SilentButtons(), std::vector<std::string>{}) << "the lobby, the HUD and the views";

  const std::set<std::pair<BadgeType, std::string>> expected = {
      {BadgeType::CanOpenNormalLootBox1, "NormalBox/Open1"},
      {BadgeType::CanOpenNormalLootBox10, "NormalBox/Open10"},
      {BadgeType::CanOpenPremiumLootBox1, "PremiumBox/Open1"},
      {BadgeType::CanOpenPremiumLootBox10, "PremiumBox/Open10"},
      {BadgeType::CanOpenNormalLootBox1, "menu 3"},
      {BadgeType::CompletableMission, "MainView/MissionButton"},
      {BadgeType::CompletableMission, "menu 1"},
      {BadgeType::ExistsUnreadMail, "UITopBar/MailButton"},
      {BadgeType::ExistsUnreadMail, "Panel/MailButton"},
      {BadgeType::CompletableEventMission, "MainView/EventMissionButton"},
      {BadgeType::ExistsSpecialShopAd, "menu 4"},
  };
  std::set<std::pair<BadgeType, std::string>> badges = Badges();
  for (const auto& badge : expected) EXPECT_TRUE(badges.count(badge)) << "no badge " << static_cast<int>(badge.first) << " on " << badge.second;
  // The new player's welcome mail is unread: its dot is lit on the top bar.
  Await([] { return UIBadge::IsLit(BadgeType::ExistsUnreadMail); }, "the welcome mail counted");
  const eng::Transform* mailDot = AppSession::FindShown("MailButton")->GetTransform().FindRecursive("Dot");
  ASSERT_NE(mailDot, nullptr);
  EXPECT_TRUE(mailDot->GetGameObject().ActiveInHierarchy());

  // The mission popup's two tabs carry the daily and the normal missions' badges.
  session->Tap("MissionButton");
  Await([] { return eng::Object::FindObjectOfType<UIMissionPopup>() != nullptr; }, "the mission popup");
  const eng::GameObject& missions = eng::Object::FindObjectOfType<UIMissionPopup>()->GetGameObject();
  EXPECT_EQ(SilentButtons(&missions), std::vector<std::string>{});
  badges = Badges();
  for (const BadgeType tab : {BadgeType::CompletableDailyMission, BadgeType::CompletableNormalMission}) {
    bool onTab = false;
    for (const auto& [type, button] : badges) onTab = onTab || (type == tab && button.starts_with("Tabs/UITabItem: "));
    EXPECT_TRUE(onTab) << "no badge " << static_cast<int>(tab) << " on a mission tab";
  }
  std::set<BadgeType> types;
  for (const auto& badge : badges) types.insert(badge.first);
  EXPECT_EQ(types.size(), 10u) << "every type of badge is placed";
}

TEST_F(MainSceneTest, ThePopupsThePlayerOpensFromTheMenusHaveNoSilentButton) {
  // How a player opens each: the view first (Main for the lobby), then the buttons tapped in turn.
  const struct {
    ViewType view;
    std::vector<std::string> taps;
  } ways[] = {
      {ViewType::Main, {"MailButton"}},
      {ViewType::Main, {"ChatButton"}},
      {ViewType::Main, {"AvatarButton"}},
      {ViewType::Main, {"SideMenuButton", "FriendButton"}},
      {ViewType::Main, {"SideMenuButton", "SettingButton"}},
      {ViewType::LootBox, {"Guide"}},
      {ViewType::LootBox, {"SetPreferredHero"}},
  };
  for (const auto& way : ways) {
    std::string opened = way.taps.back();
    SCOPED_TRACE(opened);
    if (way.view != ViewManager::CurrentViewType()) Open(way.view);
    for (const std::string& name : way.taps) {
      session->Tap(name);
      session->Run(0.5);
    }
    const std::vector<UIPopup*> popups = eng::Object::FindObjectsOfType<UIPopup>();
    EXPECT_FALSE(popups.empty()) << "no popup opened";
    for (const UIPopup* popup : popups) {
      EXPECT_EQ(SilentButtons(&popup->GetGameObject()), std::vector<std::string>{}) << popup->GetGameObject().Name();
    }
    UIPopupManager::Instance()->CloseAll();
    if (UISideMenu* side = UIWidgetManager::Instance()->Find<UISideMenu>()) side->Hide();
    session->Run(0.5);
  }
}

TEST_F(MainSceneTest, TheMenusGuidesShowUntilTheirStepIsDoneAndTheDeviceKeepsThatItIsDone) {
  const UITutorialGuide* start = Guide(TutorialType::GameStart);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(GuidedButton(*start), "StartBattleButton");
  EXPECT_TRUE(GuideShown(*start)) << "a new player is shown the start button";
  EXPECT_FALSE(SavedAsCompleted(TutorialType::GameStart));

  session->Tap("StartBattleButton");
  Await([] { return AppSession::FindShown("Pvp") != nullptr; }, "the game-mode popup");
  EXPECT_FALSE(GuideShown(*start));
  EXPECT_TRUE(SavedAsCompleted(TutorialType::GameStart));
  const eng::GameObject& modes = eng::Object::FindObjectOfType<UIGameModePopup>()->GetGameObject();
  EXPECT_EQ(SilentButtons(&modes), std::vector<std::string>{});

  const UITutorialGuide* ranked = Guide(TutorialType::Dual);
  ASSERT_NE(ranked, nullptr);
  EXPECT_EQ(GuidedButton(*ranked), "Pvp");
  EXPECT_TRUE(GuideShown(*ranked));
  EXPECT_FALSE(SavedAsCompleted(TutorialType::Dual));
  session->Tap("Pvp");
  EXPECT_TRUE(SavedAsCompleted(TutorialType::Dual));
  EXPECT_FALSE(SavedAsCompleted(TutorialType::UseCard)) << "a battle's guide is the battle's to complete";
}

TEST_F(MainSceneTest, EachMenuViewHasItsOwnBackdropShownOnlyWhileItIsCurrent) {
  std::map<ViewType, UIBackground*> backgrounds = Backgrounds();
  for (const ViewType view : {ViewType::Main, ViewType::Battle}) {
    EXPECT_EQ(backgrounds.count(view), 0u) << "the lobby and the battleground are drawn behind view " << static_cast<int>(view);
  }
  for (const ViewType view : {ViewType::Card, ViewType::LootBox, ViewType::Shop, ViewType::Rank}) {
    ASSERT_EQ(backgrounds.count(view), 1u) << "view " << static_cast<int>(view) << " has no backdrop";
    EXPECT_FALSE(BackgroundShown(*backgrounds[view])) << "in the lobby";
  }
  for (const ViewType view : {ViewType::Card, ViewType::Rank, ViewType::LootBox, ViewType::Shop}) {
    SCOPED_TRACE(static_cast<int>(view));
    Open(view);
    for (const auto& [type, background] : backgrounds) EXPECT_EQ(BackgroundShown(*background), type == view);
    UIBackground& current = *backgrounds[view];
    EXPECT_FLOAT_EQ(current.Image()->GetColor().a, 1.0f);
    const eng::Vector2 offset = current.offset;
    session->Run(1.0);
    EXPECT_NE(current.offset, offset) << "it scrolls";
  }
  Open(ViewType::Main);
  for (const auto& [type, background] : backgrounds) EXPECT_FALSE(BackgroundShown(*background));
}

TEST_F(MainSceneTest, TheSecondDeckTabMakesTheSecondDeckTheMainOneOnTheServer) {
  Open(ViewType::Card);
  const CardView* view = eng::Object::FindObjectOfType<CardView>();
  ASSERT_NE(view, nullptr);
  const eng::Transform* tabs = view->GetTransform().FindRecursive("DeckSlots");
  ASSERT_NE(tabs, nullptr) << "the card screen has no deck tabs";
  const auto tab = [tabs](int slot) -> const eng::GameObject& {
    const eng::Transform* found = tabs->Find("UITabItem: " + std::to_string(slot));
    if (!found) throw std::logic_error("no tab for deck " + std::to_string(slot));
    return found->GetGameObject();
  };
  const auto lit = [&tab](int slot) { return tab(slot).GetTransform().Find("On")->GetGameObject().ActiveInHierarchy(); };
  EXPECT_EQ(tabs->ChildCount(), 3u) << "one tab per deck the server keeps";
  Await([&] { return lit(1); }, "the main deck's tab lit");
  EXPECT_EQ(Session::Require().MainDeck(), 1);

  audio.ClearEvents();
  Tap(tab(2));
  EXPECT_EQ(Clicks(), std::vector<std::string>{"basic-click"});
  EXPECT_NE(tab(2).GetTransform().LocalScale().x, 1.0f) << "the tapped tab punches";
  Await([] { return Session::Require().MainDeck() == 2; }, "the server's answer");
  int asked = 0;
  for (const auto& request : server->Entries("request")) {
    if (request["name"] == "ChangeMainDeckReq") {
      ++asked;
      EXPECT_EQ(request["body"]["slot"], 2);
    }
  }
  EXPECT_EQ(asked, 1);
  session->Run(0.5);
  EXPECT_TRUE(lit(2));
  EXPECT_FALSE(lit(1));
  EXPECT_GT(view->deck->cardList->Count(), 0u) << "the second deck's cards";

  // Away and back, the card screen opens on the new main deck.
  audio.ClearEvents();
  Open(ViewType::Main);
  EXPECT_EQ(Clicks(), std::vector<std::string>{"big-menu-click"}) << "the bottom menu clicks big";
  Open(ViewType::Card);
  EXPECT_TRUE(lit(2));
  EXPECT_FALSE(lit(1));
}

// The shipped menus on each window a player may have, opened as a player opens them: nothing
// drawn beyond the screen, a view's pieces within the content zone, no text cut, no two pieces of
// a panel drawn over each other, and every price in a game currency with its coin beside it.
class MenuLayoutTest : public ::testing::TestWithParam<layout::Window> {
 protected:
  void SetUp() override {
    if (const std::string why = TestServer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    server.emplace(AppSession::ServerOptions());
    const layout::Window window = GetParam();
    const auto folder = std::filesystem::temp_directory_path() /
                        ("cardlane-layout-" + std::to_string(::getpid()) + "-" + std::to_string(window.width) + "x" +
                         std::to_string(window.height));
    session = std::make_unique<AppSession>(*server, window.width, window.height, folder);
    if (!session->PumpUntil([] {
          const AppBootstrap* title = eng::Object::FindObjectOfType<AppBootstrap>();
          return title && title->IsReady();
        })) {
      FAIL() << "the title never got the server's address";
    }
    session->EnterAsNewPlayer("Wwwwwwwwwwww");
    session->SetDrawing(false);
  }
  void TearDown() override { session.reset(); }

  eng::Rect Screen() const { return layout::Screen(GetParam()); }
  eng::Rect Content() const { return layout::Zone(&ScreenZones::Content, GetParam()); }

  // What a player would see as broken on the screen as it stands.
  void ExpectReadable(const std::string& where) {
    SCOPED_TRACE(where);
    session->Run(0.1);
    const ViewType type = ViewManager::CurrentViewType();
    if (const ViewManager* views = ViewManager::Instance()) {
      const eng::GameObject& view = views->FindView(type)->GetGameObject();
      // The lobby's buttons keep between the bars; the other views keep to the content zone.
      EXPECT_EQ(layout::Outside(view, type == ViewType::Main ? Screen() : Content(), false), std::vector<std::string>{})
          << "beyond its zone";
      EXPECT_EQ(layout::UnfitTexts(view), std::vector<std::string>{});
      ExpectApart(view, 2);
    }
    for (const UIPopup* popup : eng::Object::FindObjectsOfType<UIPopup>()) {
      const eng::GameObject& root = popup->GetGameObject();
      EXPECT_EQ(layout::Outside(root, Screen()), std::vector<std::string>{}) << "beyond the screen";
      EXPECT_EQ(layout::UnfitTexts(root), std::vector<std::string>{});
      if (const eng::Transform* panel = root.GetTransform().Find("Panel")) {
        const eng::GameObject& body = panel->GetGameObject();
        EXPECT_EQ(layout::Outside(body, layout::OnScreen(body)), std::vector<std::string>{}) << "beyond its panel";
        ExpectApart(body, 1);
      }
    }
    for (const UIPriceTag* tag : eng::Object::FindObjectsOfType<UIPriceTag>()) {
      if (Current(*tag)) ExpectPriced(*tag);
    }
    // A list's rows and tiles are panels of their own: their pieces keep apart too.
    for (const UIListItem* item : eng::Object::FindObjectsOfType<UIListItem>()) {
      const eng::Rect drawn = layout::Drawn(item->GetGameObject());
      if (Current(*item) && drawn.width > 0.0f && drawn.height > 0.0f) ExpectApart(item->GetGameObject(), 1);
    }
  }

  // Whether the object is on the current view or on a popup (the other views wait off screen).
  static bool Current(const eng::Component& part) {
    const ViewManager* views = ViewManager::Instance();
    const View* view = views ? views->FindView(ViewManager::CurrentViewType()) : nullptr;
    const UIPopupManager* popups = UIPopupManager::Instance();
    return (view && part.GetTransform().IsChildOf(view->GetTransform())) ||
           (popups && part.GetTransform().IsChildOf(popups->GetTransform()));
  }

  // No two shown neighbours cross, among the children of `parent` and, for `depth` above one,
  // among theirs.
  static void ExpectApart(const eng::GameObject& parent, int depth) {
    EXPECT_EQ(layout::CrossingChildren(parent), std::vector<std::string>{}) << layout::PathOf(parent);
    if (depth <= 1) return;
    const eng::Transform& t = parent.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
      const eng::GameObject& child = t.GetChild(i).GetGameObject();
      if (child.ActiveInHierarchy() && child.GetComponent<eng::RectTransform>()) ExpectApart(child, depth - 1);
    }
  }

  // A shown price in a game currency has its icon on, beside the amount, and both lie within
  // what carries the tag.
  static void ExpectPriced(const UIPriceTag& tag) {
    if (!tag.GetGameObject().ActiveInHierarchy() || !tag.amountText) return;
    const eng::Text& amount = *tag.amountText;
    const std::string& text = amount.GetText();
    if (text.empty() || text.find_first_not_of("0123456789,.") != std::string::npos) return;  // free or a store price
    const std::string where = layout::PathOf(tag.GetGameObject()) + " \"" + text + "\"";
    ASSERT_TRUE(tag.icon && tag.icon->GetGameObject().ActiveInHierarchy()) << where << " has no currency icon";
    const eng::Rect icon = layout::OnScreen(tag.icon->GetGameObject());
    const eng::Rect label = layout::OnScreen(amount.GetGameObject());
    EXPECT_FALSE(layout::Overlap(icon, label)) << where;
    EXPECT_LE(amount.PreferredWidth(), amount.Rect().Size().x + 0.5f) << where;
    const eng::Rect holder = layout::OnScreen(tag.GetTransform().Parent()->GetGameObject());
    EXPECT_TRUE(layout::Inside(icon, holder) && layout::Inside(label, holder)) << where << " spills out of its button";
  }

  void Open(ViewType view) {
    session->Tap("Item" + std::to_string(static_cast<int>(view)));
    if (!session->PumpUntil([view] { return ViewManager::CurrentViewType() == view; })) {
      throw std::runtime_error("the view did not change");
    }
    session->Run(1.0);
  }
  void TapInTurn(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      session->Tap(name);
      session->Run(0.6);
    }
  }
  void CloseAll() {
    UIPopupManager::Instance()->CloseAll();
    if (UISideMenu* side = UIWidgetManager::Instance()->Find<UISideMenu>()) side->Hide();
    session->Run(0.6);
  }

  std::optional<ServerInstance> server;
  std::unique_ptr<AppSession> session;
};

TEST_P(MenuLayoutTest, EveryMenuScreenAndPopupIsWholeAndReadable) {
  ExpectReadable("the lobby");
  const struct {
    std::string name;
    std::vector<std::string> taps;
  } lobbyPopups[] = {
      {"game modes", {"StartBattleButton"}},   {"mail", {"MailButton"}},
      {"missions", {"MissionButton"}},         {"event missions", {"EventMissionButton"}},
      {"chat", {"ChatButton"}},                {"friends", {"SideMenuButton", "FriendButton"}},
      {"settings", {"SideMenuButton", "SettingButton"}}, {"season track", {"RewardTrackButton"}},
      {"pass offer", {"BattlePassButton"}},    {"avatar", {"AvatarButton"}},
  };
  for (const auto& popup : lobbyPopups) {
    TapInTurn(popup.taps);
    ExpectReadable(popup.name);
    CloseAll();
  }
  UIUserInfoPopup::Show(Session::Require().UserId());
  session->Run(1.0);
  ExpectReadable("the profile");
  CloseAll();
  // After a ranked win that reaches a new tier, with the heroes it unlocks.
  UIPromotePopup::Show(2, true);
  session->Run(1.0);
  ExpectReadable("the promotion");
  CloseAll();

  Open(ViewType::Card);
  ExpectReadable("the cards");
  TapInTurn({"Info"});
  ExpectReadable("a card's details");
  TapInTurn({"Close"});
  // As a card the player chose to use opens it; its new card waits off the panel, under the row.
  UIPopupManager::Require().Create<UIDeckChangePopup>().Show(Session::Require().MainDeck(), Session::Require().Cards()->front());
  session->Run(1.0);
  ExpectReadable("the deck change");
  if (const UIDeckChangePopup* change = eng::Object::FindObjectOfType<UIDeckChangePopup>(); change && change->cardInfo) {
    const eng::GameObject& panel = change->GetTransform().Find("Panel")->GetGameObject();
    EXPECT_TRUE(layout::Inside(layout::OnScreen(change->cardInfo->GetGameObject()), layout::OnScreen(panel)))
        << "the new card lies beyond the panel";
  }
  CloseAll();
  Open(ViewType::LootBox);
  ExpectReadable("the boxes");
  for (const char* popup : {"Guide", "SetPreferredHero"}) {
    TapInTurn({popup});
    ExpectReadable(popup);
    CloseAll();
  }
  Open(ViewType::Shop);
  ExpectReadable("the shop");
  const eng::GameObject& shop = ViewManager::Instance()->FindView(ViewType::Shop)->GetGameObject();
  for (int tab = 1; tab <= 3; ++tab) {
    const eng::Transform* button = shop.GetTransform().FindRecursive("UITabItem: " + std::to_string(tab));
    ASSERT_NE(button, nullptr);
    session->Tap(button->GetGameObject());
    session->Run(1.0);
    ExpectReadable("shop tab " + std::to_string(tab));
  }
  Open(ViewType::Rank);
  ExpectReadable("the ranks");
}

// What the lobby shows for a moment and what it shows all along, each with its screen rectangle:
// the avatars' name tags and balloons, the toasts, the chat overlay's rows and the season panel.
struct LobbyPiece {
  std::string name;
  eng::Rect rect;
  bool transient;
};
std::vector<LobbyPiece> LobbyPieces() {
  std::vector<LobbyPiece> pieces;
  const auto add = [&pieces](const eng::GameObject& object, const std::string& name, bool transient) {
    if (object.ActiveInHierarchy()) pieces.push_back({name, layout::OnScreen(object), transient});
  };
  for (const UIAvatarNameTag* tag : eng::Object::FindObjectsOfType<UIAvatarNameTag>()) add(tag->GetGameObject(), "name tag", true);
  for (const UIChatBalloon* balloon : eng::Object::FindObjectsOfType<UIChatBalloon>()) add(balloon->GetGameObject(), "chat balloon", true);
  for (const UIEmoteBalloon* balloon : eng::Object::FindObjectsOfType<UIEmoteBalloon>()) add(balloon->GetGameObject(), "emote balloon", true);
  if (const UIAlerter* toasts = UIAlerter::Instance()) {
    const eng::Transform& layer = toasts->GetTransform();
    for (std::size_t i = 0; i < layer.ChildCount(); ++i) add(layer.GetChild(i).GetGameObject(), "toast", true);
  }
  if (const eng::GameObject* overlay = AppSession::FindShown("ChatOverlay")) {
    const eng::Transform& rows = overlay->GetTransform();
    for (std::size_t i = 0; i < rows.ChildCount(); ++i) add(rows.GetChild(i).GetGameObject(), "chat row", false);
  }
  if (const UISeasonInfo* season = eng::Object::FindObjectOfType<UISeasonInfo>()) add(season->GetGameObject(), "season panel", false);
  return pieces;
}

// The player walks where the lobby is crowded, says something there and gets a toast: while the
// balloon, the rows and the toast show, no piece of the lobby lies over another.
TEST_P(MenuLayoutTest, TheLobbysBalloonsTagsAndToastsKeepClearOfEachOtherAndOfThePanels) {
  const float scale = static_cast<float>(GetParam().height) / ScreenZones::Height;
  UILobbyArea* lobby = eng::Object::FindObjectOfType<UILobbyArea>();
  ASSERT_NE(lobby, nullptr);
  const struct {
    const char* where;
    eng::Vector2 feet;  // in canvas units from the bottom left
  } spots[] = {
      {"the tag at the chat overlay's lowest row", {300.0f, 400.0f}},
      {"the balloon under the season panel", {400.0f, 660.0f}},
  };
  std::set<std::string> seen;
  for (const auto& spot : spots) {
    SCOPED_TRACE(spot.where);
    lobby->Touch(spot.feet * scale);
    session->Run(4.0);
    session->Tap("ChatButton");
    session->Run(0.6);
    UIChatPopup* chat = eng::Object::FindObjectOfType<UIChatPopup>();
    ASSERT_TRUE(chat && chat->chatInput);
    chat->chatInput->SetText("Anyone up for a co-op run?");
    session->Tap("Send");
    session->Run(0.3);
    CloseAll();
    UIAlerter::Show("ALERTER_TOO_FAST_CHAT_REQUEST");
    for (int frame = 0; frame < 20; ++frame) {
      session->Run(0.1);
      const std::vector<LobbyPiece> pieces = LobbyPieces();
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        seen.insert(pieces[i].name);
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
          if (!pieces[i].transient && !pieces[j].transient) continue;
          EXPECT_FALSE(layout::Overlap(pieces[i].rect, pieces[j].rect))
              << "frame " << frame << ": the " << pieces[i].name << " crosses the " << pieces[j].name;
        }
      }
    }
  }
  for (const char* piece : {"name tag", "chat balloon", "toast", "chat row", "season panel"}) {
    EXPECT_TRUE(seen.count(piece)) << "no " << piece << " showed";
  }
}

// The collection runs past the foot of the card screen; a player scrolls to its last row.
TEST_P(MenuLayoutTest, TheCardCollectionScrollsToItsLockedRow) {
  Open(ViewType::Card);
  const eng::GameObject& view = ViewManager::Instance()->FindView(ViewType::Card)->GetGameObject();
  const eng::Transform* list = view.GetTransform().FindRecursive("CollectionList");
  const eng::Transform* locked = view.GetTransform().FindRecursive("LockedCardList");
  ASSERT_TRUE(list && locked);
  ASSERT_GT(locked->ChildCount(), 0u) << "a new player has cards to unlock";
  const eng::GameObject& last = locked->GetChild(locked->ChildCount() - 1).GetGameObject();
  const eng::Rect viewport = layout::OnScreen(list->GetGameObject());
  eng::PointerDriver mouse;
  for (int step = 0; step < 40 && !layout::Inside(layout::OnScreen(last), viewport); ++step) {
    mouse.Scroll(viewport.center(), {0.0f, -1.0f});
    session->Run(0.1);
  }
  session->Run(0.5);
  EXPECT_TRUE(layout::Inside(layout::OnScreen(last), viewport)) << "the last locked card cannot be scrolled into view";
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuLayoutTest, layout::Windows, layout::WindowName);

}  // namespace
}  // namespace e2e
