/*
 * Lets the player pick an emote and sends it to the server. The template gives the list and the
 * popup the same selection event; Awake subscribes to it, Initialize fills the list from the
 * session, and a tap arrives in OnSelect. The time of the last attempt is static, so closing and
 * reopening the popup does not reset the wait.
 */
#include "screens/profile/UIEmoteSelectPopup.h"

#include <vector>

#include "app/ui/Palette.h"
#include "app/ui/UIAlerter.h"
#include "app/ui/UIPopupManager.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UIBuilder.h"
#include "screens/modes/ModePopupFrame.h"
#include "screens/modes/ModeRequests.h"

UIEmoteSelectPopup& UIEmoteSelectPopup::Show() {
  UIEmoteSelectPopup& popup = UIPopupManager::Require().Create<UIEmoteSelectPopup>();
  popup.Initialize();
  return popup;
}

void UIEmoteSelectPopup::Awake() {
  // The template builder must have set the event by now, since nothing here subscribes later.
  if (selectEvent) _selected = selectEvent->Subscribe<&UIEmoteSelectPopup::OnSelect>(this);
}

void UIEmoteSelectPopup::OnDestroy() { _selected.Reset(); }

void UIEmoteSelectPopup::Initialize() {
  UIEmoteList* list = emoteList.Get();
  if (list == nullptr) return;
  const Session* session = Session::Instance();
  const auto owned = session ? session->Emotes() : nullptr;
  // With no session or no emote data the list gets an empty vector and still offers the basic
  // emotes.
  list->Bind(owned ? *owned : std::vector<Core::Emote>{});
}

void UIEmoteSelectPopup::OnSelect(UIListItem& item) {
  const auto* emote = dynamic_cast<const UIEmoteListItem*>(&item);
  const Session* session = Session::Instance();
  if (emote == nullptr || session == nullptr) return;
  const std::int64_t now = session->GetCurrentServerTick();
  // The limit itself is still too early: after a send at 5000, a tap at 6000 is refused and one at
  // 6001 goes out. A refused tap does not restart the wait.
  if (now - _lastSentTime <= MinSendInterval) {
    UIAlerter::Show("ALERTER_TRY_AGAIN_IN_A_FEW_MINUTES");
    return;
  }
  // Taken before the answer: a refused emote still holds the next one back.
  _lastSentTime = now;
  auto request = GameClient::Instance().SendEmote(emote->Type());
  // Success closes the picker; no error handler is added here, so a failed send does not close it
  // from this code.
  request->OnSuccess(Lifetime(), [this](const Protocol::SendEmoteRes&) {
    Close();
    return true;
  });
  ModeRequests::Sent(std::move(request));
}

void UIEmoteSelectPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    auto [popup, body] = ModePopupFrame<UIEmoteSelectPopup>::Build(root, {1000.0f, 700.0f}, "CONTEXT_EMOTE");
    eng::Image& view = eng::UIBuilder::CreateImage("EmoteList", body, {0.0f, -50.0f}, {900.0f, 520.0f},
                                                   Palette::Inset);
    eng::RectTransform& content = eng::UIBuilder::CreateRect("Content", view.GetTransform());
    content.Stretch();
    // Four columns take 4 * 180 + 3 * 24 + 2 * 24 = 840 of the view's 900 width.
    auto& grid = content.GetGameObject().AddComponent<eng::GridLayoutGroup>();
    grid.SetCellSize({180.0f, 180.0f});
    grid.SetSpacing({24.0f, 24.0f});
    grid.SetPadding({24.0f, 24.0f, 24.0f, 24.0f});
    grid.SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(4);
    auto& list = view.GetGameObject().AddComponent<UIEmoteList>();
    list.content = &content.GetTransform();
    list.itemTemplate = UIEmoteListItem::Template();
    list.selectEvent = std::make_shared<UIListEvent>("emoteSelected");
    popup.emoteList = list;
    popup.selectEvent = list.selectEvent;
  });
}
