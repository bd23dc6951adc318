#pragma once

#include <vector>

#include "app/widgets/UIListT.h"
#include "foundation/core/Mail.h"
#include "screens/mail/UIMailListItem.h"

// The mailbox's rows, in the order the server sent them.
class UIMailList : public UIListT<UIMailListItem> {
 public:
  void Bind(const std::vector<Core::Mail>& mails);
};
