/*
 * Lets the player rewrite the self introduction and sends it to the server. Each setup fills the
 * input with the text held by the session, and a click on Change sends whatever the input then
 * contains. When the server has accepted it, the opener's callback runs and the popup closes.
 */
#include "screens/settings/UISelfIntroductionChangePopup.h"

#include <utility>

#include "app/ui/UIPopupManager.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "screens/modes/ModeRequests.h"
#include "screens/settings/SettingLook.h"
#include "app/ui/UIPopupLook.h"

UISelfIntroductionChangePopup& UISelfIntroductionChangePopup::Show(std::function<void()> callback) {
  UIPopupManager& manager = UIPopupManager::Require();
  // Read before Create, since afterwards the popup exists in either case. A new popup is set up by
  // OnEnable, an open one by the call below.
  const bool open = manager.Find<UISelfIntroductionChangePopup>() != nullptr;
  UISelfIntroductionChangePopup& popup = manager.Create<UISelfIntroductionChangePopup>();
  if (open) popup.Initialize();
  // Set on every Show, so the latest opener replaces the one before; a call without an argument
  // clears the callback.
  popup._callback = std::move(callback);
  return popup;
}

void UISelfIntroductionChangePopup::Initialize() {
  const int limit = BalanceDataManager::Require().Common()->maxSelfIntroductionLength;
  if (eng::InputField* input = messageInput.Get()) {
    input->SetCharacterLimit(limit);
    // Filled in without notifying, so that loading the stored text does not count as an edit by
    // the player.
    input->SetTextWithoutNotify(Session::Require().SelfIntroduction());
  }
  if (eng::Text* label = descText.Get()) {
    label->SetText(Localization::Current().GetFormat("CONTEXT_SELF_INTRODUCTION_POPUP_DESC", limit));
  }
}

void UISelfIntroductionChangePopup::OnClickChange() {
  const eng::InputField* input = messageInput.Get();
  // The text is not checked here: an empty input, or a missing one, sends an empty introduction.
  auto request = GameClient::Instance().ChangeSelfIntroduction(input ? input->GetText() : std::string());
  // The callback is the opener's (it redraws its page), so it runs even if this popup went first.
  request->OnSuccess(GameClient::Instance().Lifetime(),
                     [self = eng::Handle<UISelfIntroductionChangePopup>(this),
                      callback = _callback](const Protocol::ChangeSelfIntroductionRes&) {
                       // This is the copy taken at the click, so a later Show with another
                       // callback does not affect a request already under way.
                       if (callback) callback();
                       if (UISelfIntroductionChangePopup* popup = self.Get()) popup->Close();
                       return true;
                     });
  ModeRequests::Sent(request);
}

void UISelfIntroductionChangePopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    eng::Transform* body = nullptr;
    auto& popup = SettingLook::Frame<UISelfIntroductionChangePopup>(root, {1100.0f, 720.0f},
                                                                    "CONTEXT_SELF_INTRODUCTION_POPUP_TITLE", body);
    const eng::Handle<UISelfIntroductionChangePopup> self(popup);
    // Multi-line, unlike the name input, so the text may contain line breaks.
    popup.messageInput = SettingLook::Input(*body, "MessageInput", {0.0f, 90.0f}, {960.0f, 300.0f},
                                            "CONTEXT_SELF_INTRODUCTION_POPUP_PLACEHOLDER",
                                            eng::InputField::LineType::MultiLine);
    popup.descText = UIPopupLook::Label(*body, "Desc", {0.0f, -120.0f}, {960.0f, 60.0f}, 30.0f,
                                        SettingLook::CaptionColor);
    SettingLook::Button(*body, "Change", {0.0f, -250.0f}, {420.0f, 110.0f}, "CONTEXT_SELF_INTRODUCTION_POPUP_CHANGE",
                        [self] {
                          if (UISelfIntroductionChangePopup* target = self.Get()) target->OnClickChange();
                        },
                        40.0f);
  });
}
