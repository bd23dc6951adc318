#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Handle.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Text.h"

// A banner that slides up from below, waits, and slides away; a tap runs its action.
class UINotification : public eng::Component, public eng::IPointerClickHandler {
 public:
  static constexpr std::string_view TemplateName = "UI/Notification";
  static constexpr float HiddenY = -1000.0f;
  static constexpr float SlideSeconds = 0.5f;

  eng::Handle<eng::Text> titleText;
  eng::Handle<eng::Text> descText;

  // Sets the texts and plays the slide in, the wait of `duration` seconds and the slide out,
  // after which the banner is destroyed.
  UINotification& Initialize(std::string title, std::string desc, float duration);
  UINotification& OnClick(std::function<void()> action);
  // Runs once, when the banner is destroyed.
  UINotification& OnClose(std::function<void()> action);

  void OnPointerClick(eng::PointerEventData& data) override;
  // The tap: a punch; with an action, the action, and the banner goes.
  void Click();

  int SequenceId() const { return _seq; }

  static void RegisterTemplate();

 protected:
  void OnDestroy() override;

 private:
  std::function<void()> _onClick;
  std::function<void()> _onClose;
  int _seq = 0;
};
