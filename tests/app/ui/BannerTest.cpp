/*
 * Follows notification banners from the event that raises them to their removal. Tests raise mail,
 * invitation and view events on the bus, let simulated time pass, and read the banners back from
 * the manager. A mail banner leaves by itself after its wait, while an invitation stays until it
 * is tapped or the view changes. Handles are used to see when a banner object is really destroyed,
 * which may be later than when the manager stops listing it.
 */
#include <gtest/gtest.h>

#include "app/ui/UINotificationManager.h"
#include "app/ui/UiWorld.h"

namespace {

class BannerTest : public UiWorld {
 protected:
  // UiWorld is constructed first and must already have put a manager in the scene, since the
  // result is dereferenced unchecked.
  BannerTest() : manager(*eng::Object::FindObjectOfType<UINotificationManager>()) {}

  // The manager's list can hold handles whose banner is gone; those are skipped.
  std::vector<UINotification*> Live() const {
    std::vector<UINotification*> live;
    for (const auto& banner : manager.Notifications()) {
      if (banner) live.push_back(banner.Get());
    }
    return live;
  }
  // Height against the anchor: HiddenY at the start of the slide, 0 when at rest.
  static float Y(const UINotification& banner) {
    return banner.GetComponent<eng::RectTransform>()->AnchoredPosition().y;
  }
  static Core::Mail MailOf(MailCategory category) {
    Core::Mail mail;
    mail.category = category;
    return mail;
  }

  UINotificationManager& manager;
};

TEST_F(BannerTest, AMailBannerSaysWhatCameSlidesInWaitsAndGoes) {
  const struct {
    MailCategory category;
    const char* message;
  } cases[] = {
      {MailCategory::Product, "CONTEXT_NOTIFICATION_MAIL_MESSAGE_SHOP_PRODUCT"},
      {MailCategory::BattleResult, "CONTEXT_NOTIFICATION_MAIL_MESSAGE_BATTLE_RESULT"},
      {MailCategory::Notice, "CONTEXT_NOTIFICATION_MAIL_MESSAGE_DEFAULT"},
      {MailCategory::Default, "CONTEXT_NOTIFICATION_MAIL_MESSAGE_DEFAULT"},
  };
  // Each round needs the previous banner gone, or the size check of 1 fails.
  for (const auto& c : cases) {
    EventBus::Instance().mailReceived.Raise(MailOf(c.category));
    ASSERT_EQ(Live().size(), 1u);
    UINotification& banner = *Live().front();
    const eng::Handle<UINotification> handle(banner);
    EXPECT_EQ(banner.titleText->GetText(), Text("CONTEXT_NOTIFICATION_MAIL_TITLE"));
    EXPECT_EQ(banner.descText->GetText(), Text(c.message));
    EXPECT_FLOAT_EQ(Y(banner), UINotification::HiddenY);
    // The clock for one banner: still moving at 0.25 s, at rest by 0.55 s, still there at 5.35 s,
    // and gone by 6.35 s after the 5 s wait and the way out.
    harness.StepSeconds(0.25);
    EXPECT_GT(Y(banner), UINotification::HiddenY);
    EXPECT_EQ(Y(banner), std::round(Y(banner))) << "moves snap to whole units";
    harness.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Y(banner), 0.0f);
    harness.StepSeconds(4.8);
    EXPECT_FLOAT_EQ(Y(banner), 0.0f) << "waits 5 s on screen";
    harness.StepSeconds(1.0);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(Live().empty());
  }
}

TEST_F(BannerTest, ATappedMailBannerOpensTheMailBoxAndGoes) {
  int opened = 0;
  ScreenLinks::mailBoxPopup = [&] { ++opened; };
  EventBus::Instance().mailReceived.Raise(MailOf(MailCategory::Product));
  // Past the slide, so the tap meets a banner at rest.
  harness.StepSeconds(0.6);
  Tap(Live().front()->GetGameObject());
  EXPECT_EQ(opened, 1);
  harness.Step();
  EXPECT_TRUE(Live().empty());
}

TEST_F(BannerTest, AnInvitationWaitsUntilTappedAndOpensTheAcceptance) {
  std::vector<std::string> opened;
  ScreenLinks::customGameInviteAcceptPopup = [&](const std::string& id, const std::string& name) {
    opened.push_back(id + "/" + name);
  };
  // The id and the name reach the acceptance popup as "battle-7/Kim"; the number between them is
  // not passed on.
  EventBus::Instance().customBattleInvited.Raise({"battle-7", 3, "Kim"});
  ASSERT_EQ(Live().size(), 1u);
  UINotification& banner = *Live().front();
  const eng::Handle<UINotification> handle(banner);
  EXPECT_EQ(banner.titleText->GetText(), Text("CONTEXT_NOTIFICATION_BATTLE_INVITATION_TITLE"));
  EXPECT_EQ(banner.descText->GetText(),
            Localization::Current().GetFormat("CONTEXT_NOTIFICATION_BATTLE_INVITATION_MESSAGE", "Kim"));
  // Four times a mail banner's wait, to show that no timer removes an invitation.
  harness.StepSeconds(20.0);
  ASSERT_TRUE(handle);
  banner.Click();
  EXPECT_EQ(opened, std::vector<std::string>{"battle-7/Kim"});
  harness.Step();
  EXPECT_FALSE(handle);
  EXPECT_TRUE(Live().empty());
}

TEST_F(BannerTest, AViewChangeRemovesEveryBannerEvenOneSlidingIn) {
  EventBus::Instance().customBattleInvited.Raise({"b", 1, "Lee"});
  harness.StepSeconds(1.0);
  EventBus::Instance().mailReceived.Raise(MailOf(MailCategory::Default));
  // The first banner has been at rest for a while; the second is 0.1 s into its slide, so its
  // running animation must not keep it alive.
  harness.StepSeconds(0.1);
  ASSERT_EQ(Live().size(), 2u);
  const eng::Handle<UINotification> first(Live()[0]);
  const eng::Handle<UINotification> sliding(Live()[1]);
  EventBus::Instance().viewChanged.Raise({ViewType::Main, ViewType::Card, 0.0f});
  // The list is empty at once, before a frame has passed; the objects are checked after the next
  // step.
  EXPECT_TRUE(Live().empty());
  harness.Step();
  EXPECT_FALSE(first);
  EXPECT_FALSE(sliding);
}

// With no action set, a click starts the scale animation but does not dismiss: 0.4 s later, well
// within the 3 s given, the banner is still listed.
TEST_F(BannerTest, ABannerWithoutAnActionOnlyPunches) {
  UINotification& banner = manager.Create().Initialize("title", "desc", 3.0f);
  const eng::Handle<UINotification> handle(banner);
  banner.Click();
  harness.StepSeconds(0.1);
  EXPECT_TRUE(handle);
  EXPECT_NE(banner.GetTransform().LocalScale(), eng::Vector3::one) << "the punch";
  harness.StepSeconds(0.3);
  EXPECT_EQ(Live().size(), 1u);
}

}  // namespace
