/*
 * Replaces earlier rows with one per key, in the given order.
 */
#include "screens/profile/UIUserReportResonList.h"

void UIUserReportResonList::Bind(const std::vector<std::string>& reasonKeys) {
  Clear();
  for (const std::string& key : reasonKeys) CreateItem().Bind(key);
}
