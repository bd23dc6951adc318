#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/ui/UIPopup.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "screens/profile/UIEmoteList.h"

// The emote picker of the battle and the lobby chat. A chosen emote goes to the server at most
// once a second, counted from the last attempt across every picker of the run.
class UIEmoteSelectPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIEmoteSelectPopup";
  static constexpr std::int64_t MinSendInterval = 1000;

  eng::Handle<UIEmoteList> emoteList;
  // The emote list's selection event.
  std::shared_ptr<UIListEvent> selectEvent;

  static UIEmoteSelectPopup& Show();

  void Initialize();
  void OnSelect(UIListItem& item);

  // For tests: the run's first emote is always sent.
  static void ResetLastSentTime() { _lastSentTime = 0; }

  static void RegisterTemplate();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  EventSubscription _selected;

  static inline std::int64_t _lastSentTime = 0;
};
