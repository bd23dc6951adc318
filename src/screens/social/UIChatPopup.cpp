#include "screens/social/UIChatPopup.h"

#include <algorithm>
#include <cctype>

#include "app/ui/UIAlerter.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/balance/BalanceDataManager.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "foundation/localization/Localization.h"
#include "screens/mail/ScrollColumn.h"
#include "screens/modes/ModePopupFrame.h"
#include "screens/modes/ModeRequests.h"
#include "screens/profile/PlayerLook.h"
#include "screens/profile/UIEmoteSelectPopup.h"

namespace {

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

UIChatPopup& UIChatPopup::Show() { return UIPopupManager::Require().Create<UIChatPopup>(); }

void UIChatPopup::OnEnable() {
  const Session* session = Session::Instance();
  if (eng::Text* label = lobbyText.Get()) label->SetText("#" + (session ? session->Lobby() : std::string()));
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  if (eng::InputField* input = chatInput.Get(); input != nullptr && balance != nullptr && balance->IsLoaded()) {
    input->SetCharacterLimit(balance->Common()->maxChatLength);
  }
}

void UIChatPopup::Send() {
  eng::InputField* input = chatInput.Get();
  if (input == nullptr) return;
  const std::string text = input->GetText();
  if (IsBlank(text)) return;
  const eng::Handle<eng::InputField> field(*input);
  auto request = GameClient::Instance().SendChat(text);
  // Held by the client: the toast is owed also when the popup closed before the answer.
  request->OnError(GameClient::Instance().Lifetime(), [field, text](Protocol::ResponseCode code,
                                                                   const Core::ErrorInfo&) {
    if (code != Protocol::TooFastRequest) return false;
    UIAlerter::Show("ALERTER_TOO_FAST_CHAT_REQUEST");
    // The line was refused, not sent: give it back unless the player has started another.
    if (eng::InputField* typed = field.Get(); typed != nullptr && typed->GetText().empty()) typed->SetText(text);
    return true;
  });
  ModeRequests::Sent(std::move(request));
  input->SetText("");
}

void UIChatPopup::OnClickEmote() { UIEmoteSelectPopup::Show(); }

namespace {

const eng::Color LobbyColor{1.0f, 0.8f, 0.45f, 1.0f};

}  // namespace

void UIChatPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    auto [popup, body] = ModePopupFrame<UIChatPopup>::Build(root, {1200.0f, 980.0f}, "CONTEXT_CHAT");
    const eng::Handle<UIChatPopup> self(popup);
    const Localization& texts = Localization::Current();
    eng::Text& lobby = UIPopupLook::Label(body, "Lobby", {-400.0f, 420.0f}, {300.0f, 60.0f}, 36.0f, LobbyColor);
    lobby.SetAlignment(eng::TextAnchor::MiddleLeft);
    popup.lobbyText = lobby;

    eng::RectTransform& content = ScrollColumn::Create(body, "ChatList", {0.0f, 40.0f}, {1100.0f, 640.0f}, 10.0f);
    auto& list = content.GetTransform().Parent()->GetGameObject().AddComponent<UIChatList>();
    list.content = &content.GetTransform();
    list.itemTemplate = UIChatListItem::Template();
    list.selection = UIList::Selection::None;
    popup.chatList = list;

    eng::InputField& input = PlayerLook::TextInput(body, "ChatInput", {-130.0f, -380.0f}, {760.0f, 100.0f},
                                                   texts.Get("CONTEXT_CHAT_PLACEHOLDER"), 38.0f);
    input.onSubmit.AddListener([self](const std::string&) {
      if (self) self->Send();
    });
    popup.chatInput = input;

    UIPopupLook::TextButton(body, "Send", {340.0f, -380.0f}, {160.0f, 100.0f}, texts.Get("CONTEXT_SEND"),
                            UIPopupLook::ConfirmColor, [self] {
                              if (self) self->Send();
                            });
    UIPopupLook::TextButton(body, "Emote", {500.0f, -380.0f}, {140.0f, 100.0f}, texts.Get("CONTEXT_EMOTE"),
                            UIPopupLook::PanelColor, [self] {
                              if (self) self->OnClickEmote();
                            });
  });
}
