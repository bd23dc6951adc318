#pragma once

#include <functional>
#include <string_view>

#include "app/ui/UIPopup.h"
#include "platform/engine/Handle.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

// Edits the self introduction that the player's profile shows to others.
class UISelfIntroductionChangePopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UISelfIntroductionChangePopup";

  eng::Handle<eng::InputField> messageInput;
  eng::Handle<eng::Text> descText;

  // callback runs after a successful change.
  static UISelfIntroductionChangePopup& Show(std::function<void()> callback = {});

  void OnClickChange();

  static void RegisterTemplate();

 protected:
  // Sets the popup up for a fresh edit; also when Show finds it open already.
  void Initialize();
  void OnEnable() override { Initialize(); }

 private:
  std::function<void()> _callback;
};
