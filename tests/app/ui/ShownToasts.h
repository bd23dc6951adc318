#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "app/ui/UIAlerter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"

// The toasts on screen (the first of a burst is out of the queue already), then those waiting.
inline std::deque<std::string> ShownToasts() {
  const UIAlerter& alerter = *UIAlerter::Instance();
  std::deque<std::string> texts;
  const eng::Transform& root = alerter.GetTransform();
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    const eng::GameObject& toast = root.GetChild(i).GetGameObject();
    if (toast.ActiveSelf()) texts.push_back(toast.GetComponentInChildren<eng::Text>(true)->GetText());
  }
  texts.insert(texts.end(), alerter.Queue().begin(), alerter.Queue().end());
  return texts;
}
