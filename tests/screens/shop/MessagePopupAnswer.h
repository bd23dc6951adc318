#pragma once

#include "app/ui/UIMessagePopup.h"
#include "app/ui/UIPopupManager.h"
#include "platform/engine/testing/EngineHarness.h"

// Answers the open yes/no popup as its buttons do, then runs the frames that close it; false when
// none is open.
inline bool AnswerMessagePopup(eng::EngineHarness& harness, UIMessagePopup::Result result) {
  UIMessagePopup* popup = UIPopupManager::Require().Find<UIMessagePopup>();
  if (popup == nullptr) return false;
  if (result == UIMessagePopup::Result::Yes) {
    popup->OnClickYes();
  } else {
    popup->OnClickNo();
  }
  harness.Step(2);
  return true;
}
