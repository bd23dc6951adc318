#include "app/hud/UITutorialGuide.h"

#include "foundation/events/EventBus.h"
#include "platform/engine/GameObject.h"

void UITutorialGuide::OnEnable() {
  if (eng::GameObject* shown = root.Get()) shown->SetActive(!Tutorial::IsCompleted(type));
  _listeners.Clear();
  _listeners.Add(EventBus::Instance().tutorialCompleted.Subscribe([this](int completed) { OnTutorialCompleted(completed); }));
}

void UITutorialGuide::OnDisable() { _listeners.Clear(); }

void UITutorialGuide::OnTutorialCompleted(int completed) {
  if (completed != static_cast<int>(type)) return;
  if (eng::GameObject* shown = root.Get()) shown->SetActive(false);
  Tutorial::SetComplete(type, true);
}
