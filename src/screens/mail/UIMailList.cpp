/*
 * Rebuilds the mailbox rows from scratch, one for each mail.
 */
#include "screens/mail/UIMailList.h"

void UIMailList::Bind(const std::vector<Core::Mail>& mails) {
  Clear();
  for (const Core::Mail& mail : mails) CreateItem().Bind(mail);
}
