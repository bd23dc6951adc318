#pragma once

#include "app/widgets/UITabContext.h"

// The friend rewards page: nothing to show or ask for yet.
class UIFriendPopupContextRewards : public UITabContext {
 protected:
  void OnRefresh() override {}
};
