/*
 * Shows or hides the notice by whether the session has one, asking again on login, a view change
 * or a change of notices.
 */
#include "app/hud/UINoticeWidget.h"

#include "foundation/events/EventBus.h"
#include "net/Session.h"

namespace {

const std::string* FirstNotice() {
  const Session* session = Session::Instance();
  if (!session || !session->Notices() || session->Notices()->empty()) return nullptr;
  // Points into the session's own list, so it is to be used at once and not kept.
  return &session->Notices()->front();
}

}  // namespace

void UINoticeWidget::OnInitialize() {
  EventBus& bus = EventBus::Instance();
  _listeners.Clear();
  _listeners.Add(bus.noticeChanged.Subscribe([this] { Refresh(); }));
  _listeners.Add(bus.loginSucceed.Subscribe([this] { Refresh(); }));
  _listeners.Add(bus.viewChanged.Subscribe([this] { Refresh(); }));
  Refresh();
}

void UINoticeWidget::Refresh() {
  if (FirstNotice()) {
    Show();
  } else {
    Hide();
  }
}

void UINoticeWidget::OnShow() {
  const std::string* notice = FirstNotice();
  // Falls back to an empty text, so an old notice is not left standing.
  if (eng::Text* shown = text.Get()) shown->SetText(notice ? *notice : std::string());
}
