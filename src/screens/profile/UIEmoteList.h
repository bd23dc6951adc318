#pragma once

#include <vector>

#include "app/widgets/UIListT.h"
#include "foundation/core/Emote.h"
#include "screens/profile/UIEmoteListItem.h"

// The emotes a player may use: every basic emote of the balance data, then the owned ones. A
// basic emote that is also owned is listed twice.
class UIEmoteList : public UIListT<UIEmoteListItem> {
 public:
  void Bind(const std::vector<Core::Emote>& owned);
};
