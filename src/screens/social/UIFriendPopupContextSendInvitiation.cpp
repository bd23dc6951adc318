/*
 * Sends the typed name as it stands, with no trimming or check; without an input field an empty
 * name goes out.
 */
#include "screens/social/UIFriendPopupContextSendInvitiation.h"

#include <string>

#include "net/GameClient.h"
#include "screens/modes/ModeRequests.h"

void UIFriendPopupContextSendInvitiation::OnClickSend() {
  const eng::InputField* input = targetNameInput.Get();
  ModeRequests::Sent(GameClient::Instance().SendFriendInvitationReq(input ? input->GetText() : std::string()));
}
