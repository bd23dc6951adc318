/*
 * Drives the emote picker in a headless scene and checks what it lists, when a pick becomes a
 * request, and how the answer closes it or leaves it open. The tests open the popup, pick through
 * its list and look at the requests recorded in sent. The wait between sends hangs on a last-sent
 * time that outlives a popup, so the base fixture resets it before each test and the tests set the
 * clock by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/presentation/BattleView.h"
#include "screens/profile/ProfileWorld.h"
#include "screens/profile/UIEmoteSelectPopup.h"

namespace {

using Types = std::vector<int>;

class EmoteSelectPopupTest : public ProfileWorld {
 protected:
  static Types ListedTypes(const UIEmoteSelectPopup& popup) {
    Types types;
    for (const UIEmoteListItem* item : popup.emoteList->Items()) types.push_back(item->Type());
    return types;
  }
  // Picks the emote at index through the list, as a tap does.
  static void Choose(UIEmoteSelectPopup& popup, std::size_t index) {
    popup.emoteList->Select(*popup.emoteList->Items().at(index));
  }
  void SetTime(std::int64_t unixMillis) { harness().Clock().SetUnixMillis(unixMillis); }
  std::int64_t SentType() const { return MessageOf<Protocol::SendEmoteReq>(*sent.back()).type(); }
};

TEST_F(EmoteSelectPopupTest, ListsTheBasicEmotesThenTheOwnedOnesAOwnedBasicOneTwice) {
  session().SetEmotes({Core::Emote{"u1", 3, 5}, Core::Emote{"u1", 2, 6}});
  UIEmoteSelectPopup& popup = UIEmoteSelectPopup::Show();
  // The basic emotes 1 and 3 come first, then the session's 3 and 2 in the order they were set.
  // The doubled 3 is not merged: index 1 is the basic one, index 2 the owned one.
  EXPECT_EQ(ListedTypes(popup), (Types{1, 3, 3, 2}));
  EXPECT_EQ(popup.emoteList->Items()[0]->Source(), (Core::Emote{"", 1, 0})) << "a basic emote belongs to no one";
  EXPECT_EQ(popup.emoteList->Items()[2]->Source(), (Core::Emote{"u1", 3, 5}));
}

TEST_F(EmoteSelectPopupTest, AnEmoteGoesOutAtMostOnceASecondCountedFromTheLastAttempt) {
  struct Case {
    const char* name;
    std::int64_t after;  // ms since the attempt before
    bool sent;
  };
  // The wait must exceed 1000 ms, and a blocked pick does not restart it: the third case comes 1
  // ms after the blocked one but 1001 ms after the sent one, so it goes out.
  const Case cases[] = {
      {"the first of the run, whatever the time", 0, true},
      {"exactly a second later", 1000, false},
      {"a second and a millisecond after the last one sent", 1, true},
      {"at once", 0, false},
      {"well after", 5000, true},
  };
  std::int64_t now = 1'700'000'000'000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    now += c.after;
    SetTime(now);
    sent.clear();
    UIEmoteSelectPopup& popup = UIEmoteSelectPopup::Show();
    Choose(popup, 1);
    if (c.sent) {
      ASSERT_EQ(SentNames(), std::vector<std::string>{"SendEmoteReq"});
      EXPECT_EQ(SentType(), 3);
    } else {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(Toasts(), std::deque<std::string>{Text("ALERTER_TRY_AGAIN_IN_A_FEW_MINUTES")});
      harness().StepSeconds(2.0);  // the toast goes; the clock stays where the case put it
      SetTime(now);
    }
  }
}

TEST_F(EmoteSelectPopupTest, ASentEmoteClosesThePickerAndARefusedOneLeavesItOpenButStillCounts) {
  SetTime(1'700'000'000'000);
  UIEmoteSelectPopup& first = UIEmoteSelectPopup::Show();
  Choose(first, 0);
  AnswerLast(Protocol::SendEmoteRes());
  EXPECT_TRUE(first.IsClosed());
  harness().Step(2);

  SetTime(1'700'000'002'000);
  UIEmoteSelectPopup& second = UIEmoteSelectPopup::Show();
  Choose(second, 0);
  RefuseLast(Protocol::InternalError);
  EXPECT_FALSE(second.IsClosed());

  SetTime(1'700'000'002'500);
  // This is 500 ms after the refused attempt but 2500 ms after the answered one, so only the
  // refused attempt can block it.
  Choose(second, 0);
  EXPECT_TRUE(sent.empty()) << "the refused attempt holds the next one back";
}

TEST_F(EmoteSelectPopupTest, TheBattleScreensButtonOpensThePickerOnceInstalled) {
  ProfileScreens::Install();
  BattleView::showEmoteSelect();
  EXPECT_NE(Open<UIEmoteSelectPopup>(), nullptr);
  // The link is static and would stay set for later tests, so the test clears it itself.
  BattleView::showEmoteSelect = nullptr;
  AppScenes::ClearParts();
}

}  // namespace
