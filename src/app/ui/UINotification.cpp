/*
 * Plays a banner's whole life as one tween sequence: slide in, wait, slide out, destroy. A tap
 * with an action ends that life early, and OnDestroy is the common end of both paths, where the
 * sequence is stopped and the close callback runs. RegisterTemplate builds the object that
 * Initialize later fills and moves.
 */
#include "app/ui/UINotification.h"

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "foundation/utils/TweenUtils.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"

UINotification& UINotification::Initialize(std::string title, std::string desc, float duration) {
  if (eng::Text* text = titleText.Get()) text->SetText(std::move(title));
  if (eng::Text* text = descText.Get()) text->SetText(std::move(desc));
  eng::RectTransform* rect = GetComponent<eng::RectTransform>();
  // Without a rect there is nothing to slide: the texts are set, but no sequence starts, so the
  // banner does not time out.
  if (!rect) return *this;
  rect->SetAnchoredPosition({0.0f, HiddenY});
  GetTransform().SetLocalScale(eng::Vector3::one);
  // A repeated Initialize restarts the banner; the earlier sequence would otherwise still move it
  // and destroy it at the old time.
  if (_seq != 0) eng::Tweens::Kill(_seq);
  auto sequence = TweenUtils::Sequence<eng::Tweens>();
  _seq = sequence.Id();
  // The sequence ends long after this call returns, so its callback holds a handle and checks it.
  // With a duration of 5 the banner is destroyed after 0.5 + 5 + 0.5 = 6 seconds.
  const eng::Handle<UINotification> self(this);
  sequence.Append(eng::Tweens::AnchorPosY(*rect, 0.0f, SlideSeconds).SetSnapping())
      .AppendInterval(duration)
      .Append(eng::Tweens::AnchorPosY(*rect, HiddenY, SlideSeconds).SetSnapping())
      .AppendCallback([self] {
        if (self) eng::Object::Destroy(self->GetGameObject());
      })
      .SetTarget(GetGameObject());
  return *this;
}

UINotification& UINotification::OnClick(std::function<void()> action) {
  _onClick = std::move(action);
  return *this;
}

UINotification& UINotification::OnClose(std::function<void()> action) {
  _onClose = std::move(action);
  return *this;
}

void UINotification::OnPointerClick(eng::PointerEventData&) { Click(); }

void UINotification::Click() {
  eng::Tweens::PunchScale(GetTransform(), {0.1f, 0.1f, 0.1f}, 0.25f, 10, 1.0f);
  // Without an action the tap is only felt: the banner stays and its sequence runs on.
  if (!_onClick) return;
  // Taken out first: the action may open a popup that closes this banner's view.
  auto action = std::move(_onClick);
  // A moved-from std::function has no specified content, so it is emptied explicitly and a second
  // tap finds no action.
  _onClick = nullptr;
  action();
  if (_seq != 0) eng::Tweens::Kill(_seq);
  eng::Object::Destroy(GetGameObject());
}

void UINotification::OnDestroy() {
  if (_seq != 0) eng::Tweens::Kill(_seq);
  auto close = std::move(_onClose);
  _onClose = nullptr;
  if (close) close();
}

void UINotification::RegisterTemplate() {
  eng::Template::Register(std::string(TemplateName), [](eng::GameObject& root) {
    auto& rect = root.AddComponent<eng::RectTransform>();
    // Along the bottom edge, so that y 0 is on screen and -1000 below it.
    rect.Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, HiddenY}, {1100.0f, 190.0f});
    eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, {1100.0f, 190.0f},
                                           Palette::Banner);
    // The panel follows the root's rectangle from here on, in place of the size given above.
    panel.Rect().Stretch();
    auto& banner = root.AddComponent<UINotification>();
    banner.titleText = UIPopupLook::Label(panel.GetTransform(), "Title", {0.0f, 45.0f}, {1040.0f, 70.0f}, 40.0f,
                                          UIPopupLook::TitleColor);
    banner.descText = UIPopupLook::Label(panel.GetTransform(), "Desc", {0.0f, -35.0f}, {1040.0f, 90.0f}, 34.0f);
  });
}
