#pragma once

#include <string>
#include <string_view>

#include "app/ui/UIPopup.h"
#include "platform/engine/Handle.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "screens/social/UIChatList.h"

// Where the player writes to the lobby: its name, the chat so far, the line being typed and the
// emote picker. A sent line shows only when the server pushes it back.
class UIChatPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIChatPopup";

  eng::Handle<eng::Text> lobbyText;
  eng::Handle<eng::InputField> chatInput;
  // The history shown above the input (part of the template, not of the popup's behaviour).
  eng::Handle<UIChatList> chatList;

  static UIChatPopup& Show();

  // Sends the typed line, unless it is blank, and empties the input at once.
  void Send();
  void OnClickEmote();

  static void RegisterTemplate();

 protected:
  void OnEnable() override;
};
