/*
 * Drives the chat popup, the chat line list and the main view's overlay without a screen, then
 * reads back what their widgets show. Lines arrive either through the shared ChatLog, as they do
 * for a list that listens to it, or straight through a list's own AddLog when only one row
 * matters. Timing is part of many expectations, so the tests step the harness by frames or seconds
 * between a line's arrival and the check. For sending, the popup's requests collect in `sent`, and
 * the test plays the server by refusing them or leaving them unanswered.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hud/HudLinks.h"
#include "app/views/MainView.h"
#include "app/ui/LayoutChecks.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIBuilder.h"
#include "foundation/localization/LocalizationUtils.h"
#include "foundation/presentation/ChatColorPalette.h"
#include "screens/profile/UIEmoteSelectPopup.h"
#include "screens/profile/UIUserReportPopup.h"
#include "screens/social/SocialWorld.h"
#include "screens/social/UIChatPopup.h"

namespace {

using Strings = std::vector<std::string>;

// Adds helpers without any state of their own, so each test fills the log and makes its own list
// or popup.
class ChatTest : public SocialWorld {
 protected:
  // Reads the rows in list order, so one comparison checks their number, order and text together.
  static Strings Messages(const UIChatList& list) {
    Strings messages;
    for (const UIChatListItem* item : list.Items()) messages.push_back(item->msgText->GetText());
    return messages;
  }
  // Both ends are included: Lines(15, 15) is one line and Lines(15, 24) is ten.
  static Strings Lines(int from, int to) {
    Strings lines;
    for (int i = from; i <= to; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
  }
  // A list of the chat line template, enabled once its mode is set.
  UIChatList& MakeList(bool useFade) {
    eng::GameObject& object = eng::GameObject::Create("chat", &UIPopupManager::Require().GetTransform());
    // The list must not be enabled before it has its template and fade mode, because enabling is
    // when it starts following the log and decides whether to load history.
    object.SetActive(false);
    object.AddComponent<eng::RectTransform>().SetSizeDelta({1100.0f, 600.0f});
    auto& list = object.AddComponent<UIChatList>();
    list.itemTemplate = UIChatListItem::Template();
    list.selection = UIList::Selection::None;
    list.useFade = useFade;
    object.SetActive(true);
    return list;
  }
  // The key is only queued here; the frames stepped afterwards let it take effect before the
  // caller checks.
  void PressEscape() {
    eng::InputEvent key;
    key.type = eng::InputEvent::Type::KeyDown;
    key.key = SDLK_ESCAPE;
    eng::EventSystem::Current().Enqueue(key);
    harness().Step(2);
  }
  // Leaves the text unsent, so the caller decides whether to call Send or tap the button.
  UIChatPopup& Typed(const std::string& text) {
    UIChatPopup& popup = UIChatPopup::Show();
    popup.chatInput->SetText(text);
    return popup;
  }
};

TEST_F(ChatTest, TheHistoryShowsTheLastTenLinesOnePerFrameOldestFirst) {
  for (int i = 0; i < 25; ++i) ChatLog::Require().AddLog(Chat("p", "Pat", "line " + std::to_string(i)));
  UIChatPopup& popup = UIChatPopup::Show();
  const UIChatList& list = *popup.chatList;
  // The first line is there right after Show, before any frame. One step makes it two lines, and
  // eight more make it ten.
  EXPECT_EQ(Messages(list), Lines(15, 15));
  harness().Step();
  EXPECT_EQ(Messages(list), Lines(15, 16));
  harness().Step(8);
  EXPECT_EQ(Messages(list), Lines(15, 24));
  // Spare frames show that loading stops at ten and no older line follows.
  harness().Step(3);
  EXPECT_EQ(list.Count(), 10u);

  // The limit of ten holds for the loaded history only: this eleventh row appears at once and
  // pushes none out.
  ChatLog::Require().AddLog(Chat("p", "Pat", "line 25"));
  EXPECT_EQ(Messages(list), Lines(15, 25)) << "a shown history grows with each new line";
}

TEST_F(ChatTest, AListFollowsTheLogOnlyWhileEnabledAndStartsAfreshEachTime) {
  UIChatList& list = MakeList(false);
  ChatLog& log = ChatLog::Require();
  log.AddLog(Chat("p", "Pat", "one"));
  EXPECT_EQ(Messages(list), Strings{"one"});
  list.GetGameObject().SetActive(false);
  // Logged while nobody listens, so the row can only come from the history loaded when the list is
  // enabled again.
  log.AddLog(Chat("p", "Pat", "two"));
  EXPECT_EQ(log.ListenerCount(), 0u);
  list.GetGameObject().SetActive(true);
  harness().Step(3);
  // "one" was already shown before the list was disabled; seeing it once proves that the old rows
  // were dropped before the history was loaded.
  EXPECT_EQ(Messages(list), (Strings{"one", "two"}));
  // A count of one shows that enabling the list a second time did not register it twice.
  EXPECT_EQ(log.ListenerCount(), 1u);
}

// Counting from "first": "second" arrives at 2 s, "first" is fading at 5 s and gone at 5.3 s, and
// "second" is gone at 7.3 s, when it is 5.3 s old.
TEST_F(ChatTest, AnOverlayLinePopsInAndLeavesAfterAboutFiveSeconds) {
  // Logged before the list exists, so it would show only if a fading list loaded history.
  ChatLog::Require().AddLog(Chat("p", "Pat", "old"));
  UIChatList& list = MakeList(true);
  harness().Step(2);
  EXPECT_EQ(list.Count(), 0u) << "the overlay loads no history";

  ChatLog::Require().AddLog(Chat("p", "Pat", "first"));
  harness().StepSeconds(2.0);
  ChatLog::Require().AddLog(Chat("p", "Pat", "second"));
  harness().StepSeconds(3.0);
  EXPECT_EQ(Messages(list), (Strings{"first", "second"}));
  EXPECT_LT(list.Items()[0]->FadeGroup()->Alpha(), 1.0f) << "fading";
  harness().StepSeconds(0.3);
  EXPECT_EQ(Messages(list), Strings{"second"});
  harness().StepSeconds(2.0);
  EXPECT_EQ(list.Count(), 0u);

  // A recycled line shows fully and is not taken by its earlier message's sequence.
  ChatLog::Require().AddLog(Chat("p", "Pat", "third"));
  EXPECT_EQ(list.Items()[0]->FadeGroup()->Alpha(), 1.0f);
  // Four seconds is short of the line's own life of about five, so losing it here would mean an
  // older sequence had removed it.
  harness().StepSeconds(4.0);
  EXPECT_EQ(Messages(list), Strings{"third"});
}

// Runs one row per case through the same list. The cases sit on the borders: ranks 0 and -1 both
// read as unranked, rank 3 is the last with an icon, and a sender whose name equals the id gets
// the freshman text instead.
TEST_F(ChatTest, ALineShowsItsSenderRankAndWhetherItCanBeReported) {
  struct Case {
    const char* name;
    Protocol::ChatNotify chat;
    std::string shownName;
    std::string rankText;
    int icon;  // rank whose icon shows; 0: none
    bool own;
  };
  const Case cases[] = {
      {"another player's, unranked", Chat("p1", "Pat", "hi", 0), "Pat", Text("CONTEXT_OUTSIDE_RANK"), 0, false},
      {"a player without a name", Chat("p2", "p2", "hi", 1), Text("CONTEXT_FRESHMAN"),
       Localization::Current().GetFormat("CONTEXT_RANK_TEXT", 1), 1, false},
      {"the last rank with an icon", Chat("p3", "Tim", "hi", 3), "Tim",
       Localization::Current().GetFormat("CONTEXT_RANK_TEXT", 3), 3, false},
      {"a rank past the icons", Chat("p4", "Sue", "hi", 4), "Sue",
       Localization::Current().GetFormat("CONTEXT_RANK_TEXT", 4), 0, false},
      {"one's own", Chat("u1", "Player", "hi", -1), "Player", Text("CONTEXT_OUTSIDE_RANK"), 0, true},
  };
  UIChatList& list = MakeList(false);
  const auto palette = eng::Resources::Load<ChatColorPalette>(PresentationTables::ResourceName("ChatColorPalette"));
  ASSERT_NE(palette, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Goes to the list directly and returns the new row, so neither the log nor the history's pace
    // plays a part.
    const UIChatListItem& item = list.AddLog(c.chat);
    EXPECT_EQ(item.nameText->GetText(), c.shownName);
    EXPECT_EQ(item.msgText->GetText(), "hi");
    EXPECT_EQ(item.rankText->GetText(), c.rankText);
    // The colour is looked up by the raw rank, so the palette has to answer for 0 and -1 too.
    const Rgba rankColor = palette->GetColor(c.chat.log().rank());
    EXPECT_EQ(item.rankText->GetColor(), eng::Color(rankColor.r, rankColor.g, rankColor.b, rankColor.a));
    const Rgba back = c.own ? palette->myBgColor : palette->defaultBgColor;
    EXPECT_EQ(item.bgImage->GetColor(), eng::Color(back.r, back.g, back.b, back.a));
    EXPECT_EQ(Shown(&item.rankIcon->GetGameObject()), c.icon != 0);
    if (c.icon != 0) {
      // Ranks count from 1 and the sprites from 0: rank 3 uses sprite 2.
      EXPECT_EQ(item.rankIcon->GetSprite(), item.rankIconSprites[static_cast<std::size_t>(c.icon) - 1]);
    }
    EXPECT_EQ(Shown(item.reportButton.Get()), !c.own);
    EXPECT_EQ(item.timeText->GetText(), LocalizationUtils::MakeAgoTime(0));
  }
}

TEST_F(ChatTest, TheMainViewShowsNewLinesInItsOverlayWhileItIsShown) {
  // The overlay is built into the main view, so the view has to be created first; without it the
  // call returns null.
  EXPECT_EQ(SocialScreens::BuildChatOverlay(), nullptr) << "no main view yet";
  eng::Canvas& views = eng::UIBuilder::CreateCanvas("Views", eng::CanvasOrder::Views);
  MainView& view = MainView::Create(views.GetTransform());
  UIChatList* overlay = SocialScreens::BuildChatOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->useFade);
  // Never appears, even after the view is shown: the overlay was not listening yet, and a fading
  // list does not catch up from the log.
  ChatLog::Require().AddLog(Chat("p", "Pat", "while hidden"));
  view.GetGameObject().SetActive(true);
  harness().Step();
  ChatLog::Require().AddLog(Chat("p", "Pat", "shown"));
  EXPECT_EQ(Messages(*overlay), Strings{"shown"});
  view.GetGameObject().SetActive(false);
  // Hiding the view stops the listening but leaves the row already there, so the list still reads
  // "shown" alone.
  ChatLog::Require().AddLog(Chat("p", "Pat", "hidden again"));
  EXPECT_EQ(Messages(*overlay), Strings{"shown"});
}

TEST_F(ChatTest, ReportingALineReportsItsSenderWithTheLine) {
  UIChatList& list = MakeList(false);
  UIChatListItem& item = list.AddLog(Chat("p1", "Pat", "buy gold at example.com"));
  Tap(*item.reportButton.Get());
  UIUserReportPopup* report = Open<UIUserReportPopup>();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->titleText->GetText(), "Pat");
  report->OnClickReport();
  // The report goes out only after this confirmation, which is why `sent` is read afterwards.
  Open<UIMessagePopup>()->OnClickYes();
  const auto sentReport = MessageOf<Protocol::ReportUserReq>(*sent.at(0));
  EXPECT_EQ(sentReport.userid(), "p1");
  EXPECT_EQ(sentReport.metadata(), "buy gold at example.com");
}

TEST_F(ChatTest, ThePopupNamesTheLobbyAndLimitsTheLine) {
  world.balance->common.maxChatLength = 5;
  // Loads the edited limit before the popup opens, so it applies when the text is set. Blanks
  // count: "a longer line" is cut to "a lon".
  world.LoadBalance();
  UIChatPopup& popup = Typed("a longer line");
  EXPECT_EQ(popup.lobbyText->GetText(), "#Lobby-3");
  EXPECT_EQ(popup.chatInput->GetText(), "a lon");
}

// Blanks decide only whether a line is sent; they are not trimmed from it, so "  hello all "
// reaches the server with its blanks.
TEST_F(ChatTest, OnlyALineWithTextIsSentAsTypedAndTheInputEmptiesAtOnce) {
  struct Case {
    const char* name;
    std::string typed;
    bool sent;
  };
  const Case cases[] = {
      {"nothing", "", false},
      {"blanks", "    ", false},
      {"words with blanks around", "  hello all ", true},
      {"Korean", "안녕하세요", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's request, so sent[0] belongs to this case and an empty `sent` means
    // nothing went out.
    sent.clear();
    UIChatPopup& popup = Typed(c.typed);
    popup.Send();
    if (c.sent) {
      ASSERT_EQ(SentNames(), Strings{"ChatReq"});
      EXPECT_EQ(MessageOf<Protocol::ChatReq>(*sent[0]).msg(), c.typed);
      EXPECT_EQ(popup.chatInput->GetText(), "");
      EXPECT_EQ(popup.chatList->Count(), 0u) << "the line shows when the server pushes it";
    } else {
      EXPECT_TRUE(sent.empty());
      // A line that is not sent stays in the input, blanks included.
      EXPECT_EQ(popup.chatInput->GetText(), c.typed);
    }
  }
}

TEST_F(ChatTest, ALineSentTooFastGetsTheChatToastAndComesBackToTheInput) {
  UIChatPopup& popup = Typed("hello");
  Tap(Child(popup, "Send"));
  // Sending has already emptied the input, so the refusal must put "hello" back.
  RefuseLast(Protocol::TooFastRequest);
  EXPECT_EQ(Toasts(), std::deque<std::string>{Text("ALERTER_TOO_FAST_CHAT_REQUEST")});
  EXPECT_EQ(popup.chatInput->GetText(), "hello");
  harness().StepSeconds(2.0);

  // "hello" is on its way when "next" is typed; restoring it now would overwrite the newer text.
  popup.Send();
  popup.chatInput->SetText("next");
  RefuseLast(Protocol::TooFastRequest);
  EXPECT_EQ(popup.chatInput->GetText(), "next") << "a line typed meanwhile is kept";
  harness().StepSeconds(2.0);

  // Sends "next", which is still in the input. After an error other than TooFastRequest the text
  // is not restored.
  popup.Send();
  RefuseLast(Protocol::InternalError);
  EXPECT_EQ(popup.chatInput->GetText(), "") << "other errors take the common way";
}

TEST_F(ChatTest, TheEmoteButtonOpensThePickerAndTheTopBarsLinkThePopup) {
  // Fills the links, so the popup can be opened through HudLinks as a top bar does, without
  // calling Show here.
  SocialScreens::Install();
  ScreenLinks::Run(HudLinks::chatPopup, "chat");
  UIChatPopup* popup = Open<UIChatPopup>();
  ASSERT_NE(popup, nullptr);
  Tap(Child(*popup, "Emote"));
  EXPECT_NE(Open<UIEmoteSelectPopup>(), nullptr);
  // The links and scene parts are static and would carry over into later tests unless cleared.
  HudLinks::Reset();
  AppScenes::ClearParts();
}

TEST_F(ChatTest, TheCloseButtonAndEscapeCloseThePopupWhileAnEscapeInTheInputOnlyLeavesIt) {
  Tap(Child(UIChatPopup::Show(), "CloseButton"));
  EXPECT_EQ(Open<UIChatPopup>(), nullptr);

  UIChatPopup::Show();
  harness().Step();
  PressEscape();
  EXPECT_EQ(Open<UIChatPopup>(), nullptr) << "Escape with nothing typed closes";

  UIChatPopup& typing = UIChatPopup::Show();
  harness().Step();
  // With the input selected, the first Escape is spent on leaving it and only the second reaches
  // the popup.
  eng::EventSystem::Current().SetSelectedGameObject(&typing.chatInput->GetGameObject());
  PressEscape();
  EXPECT_EQ(Open<UIChatPopup>(), &typing) << "the first Escape leaves the input";
  PressEscape();
  EXPECT_EQ(Open<UIChatPopup>(), nullptr);
}

TEST_F(ChatTest, ThePopupNamesTheLobbyOnlyWhenTheServerGaveItAName) {
  const struct {
    std::string lobby;
    std::string shown;
  } cases[] = {{"", ""}, {"Harbour", "#Harbour"}};
  // An empty lobby must give an empty label, not a lone "#".
  for (const auto& c : cases) {
    // Set before Show, since the label is checked right after the popup opens.
    Session::Require().SetLobby(c.lobby);
    UIChatPopup& popup = UIChatPopup::Show();
    EXPECT_EQ(popup.lobbyText->GetText(), c.shown) << c.lobby;
    popup.Close();
    harness().Step(2);
  }
}

TEST_F(ChatTest, EscapeLeavesTheChatOpenUnderAnotherPopup) {
  UIChatPopup& popup = UIChatPopup::Show();
  harness().Step();
  Tap(Child(popup, "Emote"));
  ASSERT_NE(Open<UIEmoteSelectPopup>(), nullptr);
  // Only the chat is checked; what the key does to the picker on top is left open.
  PressEscape();
  EXPECT_EQ(Open<UIChatPopup>(), &popup);
}

TEST_F(ChatTest, ALineKeepsItsAvatarNameMessageAndReportApartAndWhole) {
  // A name of twelve wide letters and an unbroken message of 80 put the row's layout under strain.
  Protocol::ChatNotify chat = Chat("u2", "Wwwwwwwwwwww", std::string(80, 'w'), 1);
  chat.mutable_log()->set_time(session().GetCurrentServerTick() - (12LL * 24 + 23) * 60 * 60 * 1000);
  ChatLog::Require().AddLog(chat);
  UIChatPopup& popup = UIChatPopup::Show();
  harness().Step(3);
  ASSERT_EQ(popup.chatList->Items().size(), 1u);
  const eng::GameObject& row = popup.chatList->Items().front()->GetGameObject();
  // These checks return the offenders as strings, so a failure prints them; an empty list is a
  // pass.
  EXPECT_EQ(layout::UnfitTexts(row), Strings{});
  EXPECT_EQ(layout::OverlappingChildren(row), Strings{});
  EXPECT_TRUE(layout::Inside(layout::OnScreen(row), layout::OnScreen(Child(popup, "Panel"))));
}

}  // namespace
