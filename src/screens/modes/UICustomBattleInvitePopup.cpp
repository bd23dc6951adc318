/*
 * Takes a player name from a text field and asks the server to create a dual custom battle with
 * that player. The template builds the field and stores its handle in the popup, and the Send
 * button calls OnClickSend. Checks that need no server come first, then the request, whose answer
 * closes the popup or shows an alert.
 */
#include "screens/modes/UICustomBattleInvitePopup.h"

#include <string>
#include <utility>

#include "app/ui/Palette.h"
#include "app/ui/UIAlerter.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/UIBuilder.h"
#include "screens/modes/ModePopupFrame.h"
#include "screens/modes/ModeRequests.h"

UICustomBattleInvitePopup& UICustomBattleInvitePopup::Show() {
  return UIPopupManager::Require().Create<UICustomBattleInvitePopup>();
}

void UICustomBattleInvitePopup::OnClickSend() {
  const eng::InputField* input = inputTarget.Get();
  // A missing field counts as an empty name and ends in the same alert.
  const std::string name = input ? input->GetText() : std::string();
  if (name.empty()) {
    UIAlerter::Show("ALERTER_EMPTY_NAME");
    return;
  }
  const Session* session = Session::Instance();
  // Without a session there is no own name to compare with, and the typed name goes on to the
  // server.
  if (session && name == session->UserName()) {
    UIAlerter::Show("ALERTER_MY_NAME");
    return;
  }
  auto request = GameClient::Instance().CreateCustomBattle(BattleType::Dual, name);
  request
      ->OnSuccess(Lifetime(),
                  [this](const Protocol::CreateCustomBattleRes&) {
                    UIAlerter::Show("ALERTER_SENT_CUSTOM_BATTLE_INVITATION");
                    Close();
                    return true;
                  })
      .OnError(Lifetime(), [](Protocol::ResponseCode code, const Core::ErrorInfo&) {
        // Only the unknown player is dealt with here, and without Close(), so the name can be
        // corrected. For other codes, false leaves the error to the common handling.
        if (code != Protocol::UserNotFound) return false;
        UIAlerter::Show("ALERTER_USER_NOT_FOUND");
        return true;
      });
  // Handed over last: a watcher may answer the request on the spot, and by then both callbacks
  // must be in place.
  ModeRequests::Sent(std::move(request));
}

void UICustomBattleInvitePopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    auto [popup, body] =
        ModePopupFrame<UICustomBattleInvitePopup>::Build(root, {1000.0f, 520.0f}, "CONTEXT_CUSTOM_BATTLE_INVITE_TITLE");
    // The button's callback is kept after this function has returned, so it copies a handle and
    // tests it on each press instead of holding a reference to the popup.
    const eng::Handle<UICustomBattleInvitePopup> self(popup);
    const Localization& texts = Localization::Current();

    eng::Image& field = eng::UIBuilder::CreateImage("InputTarget", body, {0.0f, 30.0f}, {760.0f, 100.0f},
                                                    Palette::InputField);
    eng::Text& typed = eng::UIBuilder::CreateText("Text", field.GetTransform(), {}, {720.0f, 90.0f}, "", 40.0f,
                                                  Palette::InkOnLight);
    typed.SetAlignment(eng::TextAnchor::MiddleLeft);
    // Neither text takes raycasts, so a tap on them reaches the field image, which is the input's
    // target graphic.
    typed.SetRaycastTarget(false);
    eng::Text& placeholder =
        eng::UIBuilder::CreateText("Placeholder", field.GetTransform(), {}, {720.0f, 90.0f},
                                   texts.Get("CONTEXT_CUSTOM_BATTLE_INVITE_PLACEHOLDER"), 40.0f,
                                   Palette::Placeholder);
    placeholder.SetAlignment(eng::TextAnchor::MiddleLeft);
    placeholder.SetRaycastTarget(false);
    eng::InputField& input = field.GetGameObject().AddComponent<eng::InputField>();
    input.SetTargetGraphic(&field);
    input.SetTextComponent(&typed);
    input.SetPlaceholder(&placeholder);
    input.SetLineType(eng::InputField::LineType::SingleLine);
    popup.inputTarget = input;

    UIPopupLook::TextButton(body, "Send", {0.0f, -160.0f}, {420.0f, 110.0f}, texts.Get("CONTEXT_SEND"),
                            UIPopupLook::ConfirmColor, [self] {
                              if (self) self->OnClickSend();
                            });
  });
}
