/*
 * Turns the lines of a ChatLog into rows while the list is enabled. Enabling empties the list and
 * subscribes to the log; without useFade it also starts a coroutine that adds earlier lines, one
 * per frame. Both routes end in AddLog, which puts the new row last and, with useFade, gives it a
 * timed sequence that removes it again. _listened keeps the log that was subscribed to, since
 * Log() may return another one later.
 */
#include "screens/social/UIChatList.h"

#include <algorithm>

#include "foundation/utils/TweenUtils.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutRebuilder.h"

ChatLog* UIChatList::Log() { return chatLog != nullptr ? chatLog : ChatLog::Instance(); }

void UIChatList::OnEnable() {
  Clear();
  ChatLog* log = Log();
  if (log == nullptr) return;
  _listened = log;
  const eng::Handle<UIChatList> self(*this);
  log->AddListener(this, [self](const Protocol::ChatNotify& notify) {
    if (UIChatList* list = self.Get()) list->AddLog(notify);
  });
  if (!useFade) StartCoroutine(LoadHistory());
}

void UIChatList::OnDisable() {
  // A log the data assets replaced meanwhile may be gone: only the one still in use is touched.
  if (_listened != nullptr && _listened == Log()) _listened->RemoveListener(this);
  _listened = nullptr;
}

eng::Routine UIChatList::LoadHistory() {
  const ChatLog* log = _listened;
  if (log == nullptr) co_return;
  // Counted once: lines that arrive meanwhile come through the listener instead.
  const std::size_t count = log->Count();
  // Skips all but the last maxItem lines: 25 lines with maxItem 10 start at 15, and 4 lines start
  // at 0. A negative maxItem counts as 0 and loads none.
  const std::size_t first = count - std::min(count, static_cast<std::size_t>(std::max(maxItem, 0)));
  for (std::size_t i = first; i < count; ++i) {
    if (i != first) {
      co_await eng::NextFrame();
      // The log may have been replaced during the frame's wait, so the pointers are compared
      // before the old one is used again.
      if (Log() != log) co_return;
    }
    // The log may have been cleared meanwhile (the main view cleaning up).
    if (i >= log->Count()) co_return;
    AddLog(log->GetLog(i));
  }
}

UIChatListItem& UIChatList::AddLog(const Protocol::ChatNotify& notify) {
  UIChatListItem& item = CreateItem();
  item.Bind(notify.log());
  item.GetTransform().SetAsLastSibling();
  if (useFade) PlayOverlay(item);
  RebuildLayout();
  return item;
}

void UIChatList::PlayOverlay(UIChatListItem& item) {
  const eng::Handle<UIChatList> list(*this);
  const eng::Handle<UIChatListItem> line(item);
  auto sequence = TweenUtils::Sequence<eng::Tweens>();
  sequence.Append(eng::Tweens::PunchScale(item.GetTransform(), {0.1f, 0.1f, 0.1f}, PunchSeconds, 10, 1.0f));
  sequence.AppendInterval(ShownSeconds);
  if (eng::CanvasGroup* fade = item.FadeGroup()) sequence.Append(eng::Tweens::Fade(*fade, 0.0f, FadeSeconds));
  sequence.AppendCallback([list, line] {
    UIChatListItem* shown = line.Get();
    if (shown == nullptr) return;
    // The id is dropped before the row is removed, so that a later StopSequence does not kill the
    // sequence whose callback is still running.
    shown->SequenceEnded();
    if (UIChatList* owner = list.Get()) owner->Remove(*shown);
  });
  sequence.SetTarget(item.GetGameObject());
  item.SetSequence(sequence.Id());
}

void UIChatList::RebuildLayout() {
  if (auto* rect = Content().GetGameObject().GetComponent<eng::RectTransform>()) {
    eng::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  }
}
