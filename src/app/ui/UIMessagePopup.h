#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/ui/UIPopup.h"
#include "net/GameClientUi.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"

// The general notice and question: one confirm button, or a Yes and a No button. A second call
// while one is open reuses it, replacing its text and its callback. Only a button answers it: a
// tap on the background leaves it open.
class UIMessagePopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIMessagePopup";
  // Numbered as the connection's yes/no answer, so answers pass through unchanged.
  using Result = GameClientUi::Result;
  using Callback = std::function<void(Result)>;

  eng::Handle<eng::Text> titleText;
  eng::Handle<eng::Text> msgText;
  eng::Handle<eng::GameObject> yesNoButtons;
  eng::Handle<eng::GameObject> confirmButton;

  // msg is shown as given: callers pass localized text. The confirm button answers Yes.
  static UIMessagePopup& Confirm(std::string msg, Callback callback);
  static UIMessagePopup& YesNo(std::string msg, Callback callback);

  // Runs the callback, when there is one, with the answer, then closes.
  void OnClickYes();
  void OnClickNo();

  // Registers the template built in code.
  static void RegisterTemplate();

 private:
  static UIMessagePopup& Show(std::string msg, Callback callback, bool yesNo);
  void Answer(Result result);

  Callback _answer;
  // Counts Show calls, so that an answer that shows a new message keeps the popup open for it.
  int _shown = 0;
};
