/*
 * Puts a pulsing highlight over a button for as long as a tutorial step is open. Place builds the
 * guide, OnEnable shows or hides the highlight by the stored completion, and the completion event
 * hides it and stores the completion.
 */
#include "app/hud/UITutorialGuide.h"

#include "app/ui/UIPopupLook.h"
#include "foundation/events/EventBus.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIBuilder.h"

UITutorialGuide& UITutorialGuide::Place(eng::Transform& button, TutorialType type, eng::Vector2 size) {
  // The guide itself stays active to hear the tutorial; only its highlight is shown and hidden.
  eng::RectTransform& holder = eng::UIBuilder::CreateRect("TutorialGuide", button, {}, size);
  eng::Image& glow = UIPopupLook::Panel(holder.GetTransform(), "Highlight", {}, size, Palette::GuideGlow);
  // Lets taps through to the button the highlight covers.
  glow.SetRaycastTarget(false);
  // Fades to an alpha of 0.1 in 0.6 s and back again without end, so one pulse takes 1.2 s.
  eng::Tweens::Fade(glow, 0.1f, 0.6f).SetLoops(-1, eng::LoopType::Yoyo);
  // Enabled once it knows its tutorial and highlight.
  holder.GetGameObject().SetActive(false);
  UITutorialGuide& guide = holder.GetGameObject().AddComponent<UITutorialGuide>();
  guide.type = type;
  guide.root = glow.GetGameObject();
  holder.GetGameObject().SetActive(true);
  return guide;
}

void UITutorialGuide::OnEnable() {
  // Read again at each enabling, because a disabled guide has dropped its subscription and may
  // have missed a completion.
  if (eng::GameObject* shown = root.Get()) shown->SetActive(!Tutorial::IsCompleted(type));
  _listeners.Clear();
  _listeners.Add(EventBus::Instance().tutorialCompleted.Subscribe([this](int completed) { OnTutorialCompleted(completed); }));
}

void UITutorialGuide::OnDisable() { _listeners.Clear(); }

void UITutorialGuide::OnTutorialCompleted(int completed) {
  // The event is raised for any tutorial and carries its number; a guide answers only to its own.
  if (completed != static_cast<int>(type)) return;
  if (eng::GameObject* shown = root.Get()) shown->SetActive(false);
  Tutorial::SetComplete(type, true);
}
