/*
 * Ties an item to its list while it is in use. Initialize subscribes it to the shared select
 * event; a click gives feedback and goes to the parent's Select, and the event that the list
 * raises comes back through OnSelected. Reset ends the subscription and hands back the effects.
 */
#include "app/widgets/UIListItem.h"

#include <utility>

#include "app/widgets/UIFxPool.h"
#include "app/widgets/UIList.h"
#include "app/widgets/UISound.h"
#include "platform/anim/Tweens.h"

void UIListItem::Initialize(UIList* parent, std::shared_ptr<UIListEvent> selectEvent) {
  _parent = parent;
  // An item given the event it already has keeps its subscription; only the parent is updated.
  if (selectEvent == _selectEvent) return;
  StopListening();
  _selectEvent = std::move(selectEvent);
  if (_selectEvent) _selectSubscription = _selectEvent->Subscribe<&UIListItem::OnSelected>(this);
}

void UIListItem::StopListening() {
  // Ended while the event is still held, because letting go of the event may destroy it.
  _selectSubscription.Reset();
  _selectEvent.reset();
}

void UIListItem::Reset() {
  StopListening();
  UIFxPool& pool = UIFxPool::Current();
  for (const auto& fx : _fxList) {
    // An effect destroyed in the meantime leaves an empty handle and is skipped.
    if (eng::GameObject* instance = fx.Get()) pool.Return(*instance);
  }
  _fxList.clear();
}

void UIListItem::AttachFx(const TemplateRef& fx) {
  if (fx.IsNone()) return;
  eng::GameObject* instance = UIFxPool::Current().Spawn(fx, eng::Vector3::one);
  if (instance == nullptr) return;
  _fxList.emplace_back(instance);
  eng::Transform* target = fxAttachTarget.Get();
  instance->GetTransform().SetParent(target != nullptr ? target : &GetTransform(), false);
}

void UIListItem::OnPointerClick(eng::PointerEventData& /*data*/) {
  // Items of a list without selection take no taps at all.
  if (!_selectEvent) return;
  eng::Transform& transform = GetTransform();
  // A punch returns to the scale it started from, so a second one begun mid-swell would leave the
  // item enlarged. Quick taps therefore share the running one.
  if (!eng::Tweens::IsTweening(transform)) {
    eng::Tweens::PunchScale(transform, {0.05f, 0.05f, 0.05f}, 0.25f, 10, 1.0f);
  }
  UISound::Play(UISound::BasicClick);
  // Runs before Select, so an override still finds the previous choice in the list.
  OnClick();
  if (UIList* parent = _parent.Get()) parent->Select(*this);
}

eng::RectTransform* UIListItem::Rect() {
  // A flag instead of a null test, so that absent components are not searched for again at each
  // call.
  if (!_componentsCached) {
    _rect = GetComponent<eng::RectTransform>();
    _fadeGroup = GetComponent<eng::CanvasGroup>();
    _componentsCached = true;
  }
  return _rect.Get();
}

eng::CanvasGroup* UIListItem::FadeGroup() {
  // Called for its side effect: it fills both cached handles.
  Rect();
  return _fadeGroup.Get();
}

void UIListItem::OnDestroy() { StopListening(); }
