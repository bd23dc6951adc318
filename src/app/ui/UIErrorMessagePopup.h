#pragma once

#include <string>
#include <string_view>

#include "app/ui/UIPopup.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"
#include "protocol.pb.h"

// The error dialog. Confirming it during a battle leaves the battle for the main view; only its
// button closes it.
class UIErrorMessagePopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIErrorMessagePopup";
  static constexpr std::string_view Title = "Error";

  eng::Handle<eng::Text> titleText;
  eng::Handle<eng::Text> msgText;

  // The text of a localization key, or the text itself when it is not a key.
  static UIErrorMessagePopup& Show(std::string error);
  // The result code's "ERROR_" text and the context on the next line; InternalError also shows
  // the server's stack.
  static UIErrorMessagePopup& Show(Protocol::ResponseCode code, std::string context, std::string stack);

  // The confirm button.
  void Confirm();

  static void RegisterTemplate();

 private:
  static UIErrorMessagePopup& ShowText(std::string text);
};
