/*
 * Runs the chat popup and registers the template it is created from. On enabling, it shows the
 * lobby's name and takes the input's length limit from the balance data. The Send button and
 * submitting the input both lead to Send, which empties the input as soon as the request is out
 * and restores the text if the server answers that it came too fast. The history is a UIChatList
 * that follows the chat log by itself, so Send adds no row to it.
 */
#include "screens/social/UIChatPopup.h"

#include <algorithm>
#include <cctype>

#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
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
  // An empty text counts as blank too, since all_of is true for an empty range. The parameter is
  // unsigned because isspace is undefined for negative char values, which the bytes of non-ASCII
  // text can be.
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

UIChatPopup& UIChatPopup::Show() { return UIPopupManager::Require().Create<UIChatPopup>(); }

void UIChatPopup::OnEnable() {
  const Session* session = Session::Instance();
  // The server names no lobby today; a lone "#" would read as a stray mark.
  const std::string lobby = session ? session->Lobby() : std::string();
  if (eng::Text* label = lobbyText.Get()) label->SetText(lobby.empty() ? std::string() : "#" + lobby);
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  // The limit is set only once balance data is loaded; until then the input keeps the one it has.
  if (eng::InputField* input = chatInput.Get(); input != nullptr && balance != nullptr && balance->IsLoaded()) {
    input->SetCharacterLimit(balance->Common()->maxChatLength);
  }
}

void UIChatPopup::Send() {
  eng::InputField* input = chatInput.Get();
  if (input == nullptr) return;
  // A copy, because the input is emptied below while the error handler may still need the line.
  const std::string text = input->GetText();
  // Blank text stays in the input, as nothing has been sent.
  if (IsBlank(text)) return;
  const eng::Handle<eng::InputField> field(*input);
  auto request = GameClient::Instance().SendChat(text);
  // Held by the client: the toast is owed also when the popup closed before the answer.
  request->OnError(GameClient::Instance().Lifetime(), [field, text](Protocol::ResponseCode code,
                                                                   const Core::ErrorInfo&) {
    // Only this code is handled here; false tells the request that any other error was not dealt
    // with.
    if (code != Protocol::TooFastRequest) return false;
    UIAlerter::Show("ALERTER_TOO_FAST_CHAT_REQUEST");
    // The line was refused, not sent: give it back unless the player has started another.
    if (eng::InputField* typed = field.Get(); typed != nullptr && typed->GetText().empty()) typed->SetText(text);
    return true;
  });
  // The request is moved away here, so the error handler has to be attached before this.
  ModeRequests::Sent(std::move(request));
  input->SetText("");
}

void UIChatPopup::OnClickEmote() { UIEmoteSelectPopup::Show(); }

void UIChatPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    constexpr eng::Vector2 Size{1200.0f, 980.0f};
    constexpr float Margin = 40.0f;
    constexpr float BarHeight = 100.0f;
    auto [popup, body] = ModePopupFrame<UIChatPopup>::Build(root, Size, "CONTEXT_CHAT");
    // The button and input callbacks capture this handle and test it, so one that fires after the
    // popup is gone does nothing.
    const eng::Handle<UIChatPopup> self(popup);
    const Localization& texts = Localization::Current();
    // The lobby's name left of the title, the close button right of it.
    eng::Text& lobby = UIPopupLook::Label(body, "Lobby", {}, {}, Palette::BodyFont, Palette::Points);
    ScreenZones::Pin(lobby.Rect(), ScreenZones::TopLeft, {Margin, -40.0f}, {300.0f, 60.0f});
    lobby.SetAlignment(eng::TextAnchor::MiddleLeft);
    popup.lobbyText = lobby;
    constexpr eng::Vector2 CloseSize{150.0f, 64.0f};
    eng::Button& close = UIPopupLook::TextButton(body, "CloseButton", {}, CloseSize, texts.Get("CONTEXT_CLOSE"),
                                                 Palette::Cancel, [self] {
                                                   if (self) self->Close();
                                                 });
    ScreenZones::Pin(*close.GetComponent<eng::RectTransform>(), ScreenZones::TopRight, {-Margin + 16.0f, -38.0f}, CloseSize);
    if (eng::Text* label = close.GetGameObject().GetComponentInChildren<eng::Text>()) label->SetFontSize(Palette::CaptionFont);

    // The history between the title row and the input row.
    constexpr float ListTop = 120.0f;
    // The input row with its margin and a gap of 20: 40 + 100 + 20 = 160. The list's height is
    // then 980 - 120 - 160 = 700.
    constexpr float ListBottom = Margin + BarHeight + 20.0f;
    eng::RectTransform& content = ScrollColumn::Create(body, "ChatList", {}, {Size.x - 100.0f, Size.y - ListTop - ListBottom}, 10.0f);
    // Create returns the content that holds the rows; its parent is the visible area, and that is
    // what gets pinned.
    eng::RectTransform& view = *content.GetTransform().Parent()->GetGameObject().GetComponent<eng::RectTransform>();
    ScreenZones::Pin(view, ScreenZones::Top, {0.0f, -ListTop}, {Size.x - 100.0f, Size.y - ListTop - ListBottom});
    // useFade and maxItem keep their defaults, so this list opens with the last ten lines and its
    // rows stay.
    auto& list = view.GetGameObject().AddComponent<UIChatList>();
    list.content = &content.GetTransform();
    list.itemTemplate = UIChatListItem::Template();
    list.selection = UIList::Selection::None;
    popup.chatList = list;

    // Along the bottom: the line being typed, then Send and the emote picker.
    constexpr eng::Vector2 SendSize{160.0f, BarHeight};
    constexpr eng::Vector2 EmoteSize{140.0f, BarHeight};
    // What the margins, both buttons and two gaps of 20 leave: 1200 - 80 - 160 - 140 - 40 = 780.
    constexpr float InputWidth = Size.x - 2.0f * Margin - SendSize.x - EmoteSize.x - 2.0f * 20.0f;
    eng::InputField& input = PlayerLook::TextInput(body, "ChatInput", {}, {InputWidth, BarHeight},
                                                   texts.Get("CONTEXT_CHAT_PLACEHOLDER"), 38.0f);
    ScreenZones::Pin(*input.GetComponent<eng::RectTransform>(), ScreenZones::BottomLeft, {Margin, Margin},
                     {InputWidth, BarHeight});
    input.onSubmit.AddListener([self](const std::string&) {
      if (self) self->Send();
    });
    popup.chatInput = input;

    eng::Button& send = UIPopupLook::TextButton(body, "Send", {}, SendSize, texts.Get("CONTEXT_SEND"), Palette::Confirm, [self] {
      if (self) self->Send();
    });
    // Send spans 840 to 1000 from the left. The emote button, pinned from the right, spans 1020 to
    // 1160, so the gap between them is 20 as well.
    ScreenZones::Pin(*send.GetComponent<eng::RectTransform>(), ScreenZones::BottomLeft, {Margin + InputWidth + 20.0f, Margin},
                     SendSize);
    eng::Button& emote = UIPopupLook::TextButton(body, "Emote", {}, EmoteSize, texts.Get("CONTEXT_EMOTE"), Palette::Panel, [self] {
      if (self) self->OnClickEmote();
    });
    ScreenZones::Pin(*emote.GetComponent<eng::RectTransform>(), ScreenZones::BottomRight, {-Margin, Margin}, EmoteSize);
  });
}
