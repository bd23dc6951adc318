/*
 * Drives the top bar, the main menu, the side menu and the notice strip through events, direct
 * handler calls and taps, then checks their texts, visibility, scale and sounds and the view that
 * results. Widgets react to the shared Session and EventBus, while buttons reach other screens
 * through the callbacks in HudLinks and ScreenLinks, which a test sets before it taps. Many
 * changes are animated, so the tests step time before they read an end state, and less time when
 * they want to catch the animation midway.
 */
#include <gtest/gtest.h>

#include "HudWorld.h"
#include "app/widgets/RichTextExtensions.h"
#include "app/widgets/UISound.h"
#include "platform/ui/CanvasGroup.h"
#include "protocol.pb.h"

namespace {

class HudWidgetsTest : public HudWorld {
 protected:
  // The HudWorld base is fully constructed before these members are, so the widgets exist by now;
  // a missing one throws and the test fails before its body runs.
  UITopBar& top = Widget<UITopBar>();
  UIMainMenu& menu = Widget<UIMainMenu>();
  UISideMenu& side = Widget<UISideMenu>();

  // Returns the first item of that type and throws when there is none, so callers need no null
  // check.
  UIMainMenuItem& Item(ViewType type) const {
    for (const auto& item : menu.Items()) {
      if (item->type == type) return *item.Get();
    }
    throw std::logic_error("no menu item");
  }
  // Looks at the object's own flag, so a hidden parent does not count.
  static bool Active(const eng::Component& c) { return c.GetGameObject().ActiveSelf(); }
};

TEST_F(HudWidgetsTest, TheTopBarShowsTheNameOrTheNewcomerAndTheAmountsWithSeparators) {
  Session& session = Session::Require();
  session.SetGold(1234567);
  session.SetCrystal(5);
  Protocol::LoginRes login;
  EventBus::Instance().loginSucceed.Raise(login);
  // No frame is stepped after the login, so these texts show that a login writes the values
  // directly, without the count that a later change of an amount goes through.
  EXPECT_EQ(top.nameText->GetText(), "Player");
  EXPECT_EQ(top.goldText->GetText(), "1,234,567");
  EXPECT_EQ(top.coinText->GetText(), "0");
  EXPECT_EQ(top.crystalText->GetText(), "5");

  session.SetUserName("");  // a name equal to the id is no name yet
  // The session's name has changed already, but this push carries another player's id, so the bar
  // must keep the old text.
  Protocol::AvatarNameChangeNotify other;
  other.set_id("someone-else");
  EventBus::Instance().avatarNameChanged.Raise(other);
  EXPECT_EQ(top.nameText->GetText(), "Player") << "another player's name change";
  EventBus::Instance().avatarNameChanged.Raise(Protocol::AvatarNameChangeNotify());
  EXPECT_EQ(top.nameText->GetText(), Text("CONTEXT_FRESHMAN"));
}

TEST_F(HudWidgetsTest, ACurrencyChangeCountsFromTheShownNumberToTheNewAmount) {
  // Plants the number to count from, since the count starts at what the text shows and not at the
  // session's former amount.
  top.goldText->SetText("1,200");
  Session::Require().SetGold(2200);
  harness.StepSeconds(0.25);
  // The value is read back from the formatted text. Halfway it must lie strictly between 1200 and
  // 2200, which leaves the easing curve open; after 0.55 seconds in all it must be exactly the new
  // amount.
  const int halfway = RichTextExtensions::GetNumber(*top.goldText);
  EXPECT_GT(halfway, 1200);
  EXPECT_LT(halfway, 2200);
  harness.StepSeconds(0.3);
  EXPECT_EQ(top.goldText->GetText(), "2,200");

  // Two amounts change in the same frame, so their counts run side by side and must not disturb
  // each other.
  Session::Require().SetCoin(50);
  Session::Require().SetCrystal(12000);
  harness.StepSeconds(0.6);
  EXPECT_EQ(top.coinText->GetText(), "50");
  EXPECT_EQ(top.crystalText->GetText(), "12,000");
}

TEST_F(HudWidgetsTest, ABattleHidesTheBarAndTheMenuAndReturningShowsThemWithoutARefresh) {
  EXPECT_TRUE(Active(top));
  EXPECT_TRUE(Active(menu));
  views->ChangeView(ViewType::Battle);
  harness.Step();
  EXPECT_FALSE(Active(top));
  EXPECT_FALSE(Active(menu));

  // A text that no refresh would write serves as a marker. If returning to the main view refreshed
  // the bar, "kept" would turn into an amount and "Player" into "Renamed".
  top.goldText->SetText("kept");
  Session::Require().SetUserName("Renamed");
  views->ChangeView(ViewType::Main);
  harness.Step();
  EXPECT_TRUE(Active(top));
  EXPECT_TRUE(Active(menu));
  EXPECT_EQ(top.goldText->GetText(), "kept");
  EXPECT_EQ(top.nameText->GetText(), "Player");
}

TEST_F(HudWidgetsTest, TheCurrencyButtonsChooseTheShopTabAndOpenTheShop) {
  const struct {
    const char* counter;
    int tab;
  } cases[] = {{"Gold", UITopBar::ShopTabGold}, {"Crystal", UITopBar::ShopTabCrystal}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counter);
    // Each round starts again from the main view with the tab at 0, so the second case cannot pass
    // on what the first one left behind.
    views->ChangeView(ViewType::Main);
    harness.StepSeconds(0.5);
    HudLinks::ShopTab()->SetValue(0);
    // The counter is looked up first and "Buy" inside it, because both counters have a child of
    // that name.
    Tap(top.GetTransform().FindRecursive(c.counter)->FindRecursive("Buy")->GetGameObject());
    EXPECT_EQ(HudLinks::ShopTab()->Value(), c.tab);
    EXPECT_EQ(views->CurrentView(), ViewType::Shop);
  }
  views->ChangeView(ViewType::Main);
  harness.StepSeconds(0.5);
  // The handler is called directly, and the view must stay where it is.
  top.OnClickBuyCoin();
  EXPECT_EQ(views->CurrentView(), ViewType::Main) << "coins are not sold";
}

TEST_F(HudWidgetsTest, ButtonsOfScreensNotInstalledOnlyWarnAndInstalledOnesOpen) {
  std::vector<std::string> warned;
  eng::Log::SetCapture([&](eng::LogLevel level, std::string_view line) {
    if (level == eng::LogLevel::Warning) warned.emplace_back(line);
  });
  top.OnClickMail();
  top.OnClickChat();
  menu.OnClickAvatar();
  side.OnClickFriend();
  side.OnClickMail();
  side.OnClickSetting();
  // One warning for each of the six calls: two from the top bar, one from the main menu and three
  // from the side menu.
  EXPECT_EQ(warned.size(), 6u);

  std::vector<std::string> opened;
  // The callbacks are set after the HUD was built and its handlers already ran once, so a click
  // must look its callback up anew. Mail has one callback for two buttons, which is why "mail" is
  // expected twice.
  ScreenLinks::mailBoxPopup = [&] { opened.push_back("mail"); };
  HudLinks::chatPopup = [&] { opened.push_back("chat"); };
  HudLinks::avatarChangePopup = [&] { opened.push_back("avatar"); };
  HudLinks::friendPopup = [&] { opened.push_back("friend"); };
  HudLinks::settingPopup = [&] { opened.push_back("setting"); };
  Tap(Child(top, "MailButton"));
  Tap(Child(top, "ChatButton"));
  Tap(Child(menu, "AvatarButton"));
  // The side menu's buttons can be tapped only once it is open and its slide has ended.
  menu.OnClickOpenSideMenu();
  harness.StepSeconds(0.6);
  // Four taps add three entries: the battle record button has no callback set here, so it leaves
  // no trace in the list.
  for (const char* button : {"FriendButton", "MailButton", "SettingButton", "BattleRecordButton"}) Tap(Child(side, button));
  EXPECT_EQ(opened, (std::vector<std::string>{"mail", "chat", "avatar", "friend", "mail", "setting"}));
  EXPECT_TRUE(Active(side)) << "its buttons are not its own area";
}

TEST_F(HudWidgetsTest, TheSideMenuOpensFromTheMenuAndClosesOnATapBesideItsButtonsOrAViewChange) {
  EXPECT_FALSE(Active(side));
  Tap(Child(menu, "SideMenuButton"));
  harness.StepSeconds(0.6);
  EXPECT_TRUE(Active(side));
  harness.Step();
  pointer.Tap({200.0f, 540.0f});  // the dimmed screen left of the panel
  harness.StepSeconds(0.6);
  EXPECT_FALSE(Active(side));

  menu.OnClickOpenSideMenu();
  harness.StepSeconds(0.6);
  // The menu was opened again above, so this second close is owed to the view change alone, with
  // no tap.
  views->ChangeView(ViewType::Card);
  harness.StepSeconds(0.6);
  EXPECT_FALSE(Active(side));
}

TEST_F(HudWidgetsTest, MenuItemsChangeTheViewAndTheCurrentOneShowsPressed) {
  Tap(Item(ViewType::Card).GetGameObject());
  EXPECT_EQ(views->CurrentView(), ViewType::Card);
  harness.StepSeconds(0.6);
  // Covers the item just chosen, the one that was current before and one that was neither, so both
  // the fade in and the fade out are checked.
  for (const ViewType type : {ViewType::Card, ViewType::Main, ViewType::Rank}) {
    const UIMainMenuItem& item = Item(type);
    // The two states are complements: the current item has pressed 1 and normal 0, the others the
    // reverse. The comparison is near exact, so the fades must be over by now.
    const bool current = type == ViewType::Card;
    EXPECT_FLOAT_EQ(item.pressedState->Alpha(), current ? 1.0f : 0.0f) << static_cast<int>(type);
    EXPECT_FLOAT_EQ(item.normalState->Alpha(), current ? 0.0f : 1.0f) << static_cast<int>(type);
  }
}

TEST_F(HudWidgetsTest, TheCurrentItemPunchesItsIconWheneverItIsEnabled) {
  UIMainMenuItem& item = Item(ViewType::Main);
  UIMainMenuItem& other = Item(ViewType::Shop);
  // Main is the current view since HudWorld opened it, and Shop is the counterexample. Switching
  // both off and on gives each the same enable, so only being current can make the difference.
  for (UIMainMenuItem* each : {&item, &other}) {
    each->GetGameObject().SetActive(false);
    each->GetGameObject().SetActive(true);
  }
  harness.StepSeconds(0.1);
  // At 0.1 seconds the punch is under way and any scale but 1 will do; at 0.6 seconds it must have
  // come back to 1.
  EXPECT_NE(item.iconObj->GetTransform().LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(other.iconObj->GetTransform().LocalScale().x, 1.0f);
  harness.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(item.iconObj->GetTransform().LocalScale().x, 1.0f) << "the punch returns";
}

TEST_F(HudWidgetsTest, TheNoticeShowsTheFirstNoticeAndHidesWithoutOne) {
  UINoticeWidget& notice = Widget<UINoticeWidget>();
  EXPECT_FALSE(Active(notice)) << "notices absent";
  Session& session = Session::Require();
  session.SetNotices(std::make_shared<std::vector<std::string>>(std::vector<std::string>{"First", "Second"}));
  EventBus::Instance().noticeChanged.Raise(*session.Notices());
  EXPECT_TRUE(Active(notice));
  EXPECT_EQ(notice.text->GetText(), "First");
  session.SetNotices(std::make_shared<std::vector<std::string>>());
  // The notice event is not raised for the emptied list, so the strip must also look at the
  // session's notices on a login.
  EventBus::Instance().loginSucceed.Raise(Protocol::LoginRes());
  EXPECT_FALSE(Active(notice));
}

}  // namespace

TEST_F(HudWidgetsTest, EveryButtonOfTheHudClicksAndTheButtonsPunchTheMenuItemsClickBig) {
  std::vector<std::string> sounds;
  // Records the key of each sound asked for, so the cases can compare what a tap plays.
  UISound::SetPlayer([&sounds](const std::string& key) { sounds.push_back(key); });
  struct Case {
    const eng::GameObject* button;
    const char* sound;
    bool punches;
  };
  const Case cases[] = {
      {&Child(top, "MailButton"), UISound::BasicClick, true},
      {&Child(top, "ChatButton"), UISound::BasicClick, true},
      {&Child(menu, "AvatarButton"), UISound::BasicClick, true},
      // The menu items punch their icons when their view arrives, not themselves on a tap.
      {&Item(ViewType::Shop).GetGameObject(), UISound::BigMenuClick, false},
      {&Item(ViewType::Card).GetGameObject(), UISound::BigMenuClick, false},
      // Last: the side menu it opens covers the screen.
      {&Child(menu, "SideMenuButton"), UISound::BasicClick, true},
  };
  for (const Case& c : cases) {
    // The list is emptied before each tap, so a second sound for the same tap fails as surely as a
    // missing one.
    sounds.clear();
    Tap(*c.button);
    EXPECT_EQ(sounds, (std::vector<std::string>{c.sound})) << c.button->Name();
    // Read right after the tap, while a punch would still be running. Comparing with the flag
    // works both ways: a button that stays still fails, and so does a menu item that scales
    // itself.
    EXPECT_EQ(c.button->GetTransform().LocalScale().x != 1.0f, c.punches) << c.button->Name();
    harness.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(c.button->GetTransform().LocalScale().x, 1.0f) << c.button->Name() << " springs back";
  }
  // The player refers to the local list, so it must be gone before that list goes out of scope.
  UISound::SetPlayer(nullptr);
}
