#pragma once

#include <string>
#include <vector>

#include "app/widgets/UIListT.h"
#include "screens/profile/UIUserReportReaonListItem.h"

// The reasons a player can be reported for, one row each.
class UIUserReportResonList : public UIListT<UIUserReportReaonListItem> {
 public:
  void Bind(const std::vector<std::string>& reasonKeys);
};
