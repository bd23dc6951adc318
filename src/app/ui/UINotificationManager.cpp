/*
 * Turns mail and invitation events into banners, created as children of this object and tracked in
 * a list of handles. Awake subscribes to the event bus, each event handler fills a banner from
 * Create, and a tap on it opens the matching popup through ScreenLinks. A banner removes itself
 * from the list through its close callback, while a view change empties the list first and then
 * destroys what was in it.
 */
#include "app/ui/UINotificationManager.h"

#include <stdexcept>

#include "app/ui/ScreenLinks.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

void UINotificationManager::Awake() {
  // A template set beforehand wins over the built-in one.
  if (!item) item = eng::Resources::Load<eng::Template>(UINotification::TemplateName);
  EventBus& bus = EventBus::Instance();
  _listeners.Add(bus.viewChanged.Subscribe([this] { OnViewChanged(); }));
  _listeners.Add(bus.mailReceived.Subscribe([this](const Core::Mail& mail) { OnMailReceived(mail); }));
  _listeners.Add(bus.customBattleInvited.Subscribe(
      [this](const CustomBattleInviteEventData& invitation) { OnCustomBattleInvited(invitation); }));
}

// The subscribed lambdas capture this, so they must not outlive the manager.
void UINotificationManager::OnDestroy() { _listeners.Clear(); }

UINotification& UINotificationManager::Create() {
  if (!item) throw std::runtime_error("no banner template");
  eng::GameObject& object = eng::Object::Instantiate(*item, &GetTransform());
  UINotification* banner = object.GetComponent<UINotification>();
  if (!banner) {
    eng::Object::Destroy(object);
    throw std::runtime_error("the banner template holds no UINotification");
  }
  _notifications.emplace_back(banner);
  const eng::Handle<UINotificationManager> self(this);
  const eng::Handle<UINotification> added(banner);
  // The banner has one close callback, so a caller that sets its own on the result replaces this
  // one. Both ends are held as handles because either may be gone when it runs.
  banner->OnClose([self, added] {
    if (!self) return;
    // Handles of banners already destroyed are swept out along with this one.
    std::erase_if(self->_notifications, [&added](const auto& listed) { return listed == added || !listed; });
  });
  return *banner;
}

void UINotificationManager::OnViewChanged() {
  // The list is moved out before the loop because each destroyed banner's close callback erases
  // from _notifications, which would disturb an iteration over it.
  const auto live = std::move(_notifications);
  _notifications.clear();
  for (const auto& banner : live) {
    if (banner) eng::Object::Destroy(banner->GetGameObject());
  }
}

void UINotificationManager::OnMailReceived(const Core::Mail& mail) {
  // Categories other than the two below keep this default text.
  const char* key = "CONTEXT_NOTIFICATION_MAIL_MESSAGE_DEFAULT";
  if (mail.category == MailCategory::Product) key = "CONTEXT_NOTIFICATION_MAIL_MESSAGE_SHOP_PRODUCT";
  if (mail.category == MailCategory::BattleResult) key = "CONTEXT_NOTIFICATION_MAIL_MESSAGE_BATTLE_RESULT";
  const Localization& texts = Localization::Current();
  Create()
      .Initialize(texts.Get("CONTEXT_NOTIFICATION_MAIL_TITLE"), texts.Get(key), MailSeconds)
      .OnClick([] { ScreenLinks::Run(ScreenLinks::mailBoxPopup, "the mail box popup"); });
}

void UINotificationManager::OnCustomBattleInvited(const CustomBattleInviteEventData& invitation) {
  const Localization& texts = Localization::Current();
  std::string message;
  // A translated pattern that cannot be formatted must not cost the player the invitation: the
  // banner then shows the inviter's name alone.
  try {
    message = texts.GetFormat("CONTEXT_NOTIFICATION_BATTLE_INVITATION_MESSAGE", invitation.name);
  } catch (const std::exception&) {
    message = invitation.name;
  }
  Create()
      .Initialize(texts.Get("CONTEXT_NOTIFICATION_BATTLE_INVITATION_TITLE"), std::move(message), InvitationSeconds)
      .OnClick([battleId = invitation.battleId, name = invitation.name] {
        ScreenLinks::Run<const std::string&, const std::string&>(ScreenLinks::customGameInviteAcceptPopup,
                                                                 "the invitation popup", battleId, name);
      });
}
