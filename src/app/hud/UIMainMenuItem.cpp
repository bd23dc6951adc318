/*
 * Shows whether a menu entry belongs to the current view. A tap only asks ViewManager for the
 * change; the look follows when currentView reports it and Refresh crossfades the two states.
 */
#include "app/hud/UIMainMenuItem.h"

#include "app/views/ViewManager.h"
#include "platform/anim/Tweens.h"

void UIMainMenuItem::Initialize() {
  _following.Dispose();
  // Without a view to follow, IsCurrent stays false and the entry keeps its normal look.
  if (!currentView) return;
  _following = currentView->Subscribe([this](const int&) { Refresh(); });
}

bool UIMainMenuItem::IsCurrent() const { return currentView && currentView->Value() == static_cast<int>(type); }

void UIMainMenuItem::Refresh() {
  if (!IsCurrent()) {
    FadeStates(1.0f, 0.0f);
    return;
  }
  if (eng::RectTransform* icon = iconObj.Get()) {
    // A punch cut short would leave the icon at a stray scale.
    _punch.Complete();
    // Enabling the entry also comes here, so the current entry punches again whenever it is
    // re-enabled.
    _punch = eng::Tweens::PunchScale(icon->GetTransform(), {0.1f, 0.1f, 0.1f}, FadeSeconds, 5, 1.0f);
  }
  FadeStates(0.0f, 1.0f);
}

void UIMainMenuItem::FadeStates(float normal, float pressed) {
  // Ends the fades under way, so that an old and a new one don't drive the same group's alpha
  // towards different ends.
  _normalFade.Kill();
  _pressedFade.Kill();
  if (eng::CanvasGroup* group = normalState.Get()) _normalFade = eng::Tweens::Fade(*group, normal, FadeSeconds);
  if (eng::CanvasGroup* group = pressedState.Get()) _pressedFade = eng::Tweens::Fade(*group, pressed, FadeSeconds);
}

void UIMainMenuItem::OnPointerClick(eng::PointerEventData& /*data*/) {
  if (ViewManager* views = ViewManager::Instance()) views->ChangeView(type);
}
