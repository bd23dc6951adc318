/*
 * Turns localization keys and result codes into short texts and plays them as animated toasts. The
 * static Show calls resolve the text at once and hand it to the scene's instance, which holds it
 * in a queue. A coroutine started on enable takes the texts out in order and gives each a toast
 * object, from the pool where possible. The toast is measured against the fixed pieces on screen
 * before its animation is built, and the animation's last step returns it to the pool.
 */
#include "app/ui/UIAlerter.h"

#include <algorithm>
#include <exception>
#include <span>

#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIKeepClear.h"
#include "app/ui/UIPopupLook.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "platform/anim/Tweens.h"
#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "protocol/ResponseCodeNames.h"

namespace {
constexpr std::size_t MaxFormatArgs = 5;
}  // namespace

UIAlerter* UIAlerter::Instance() {
  // Awake normally fills the handle; the search covers calls made before that, or after the
  // earlier instance has gone.
  if (!_instance) _instance = eng::Object::FindObjectOfType<UIAlerter>();
  return _instance.Get();
}

void UIAlerter::Show(std::string_view key, std::vector<eng::FormatArg> args) {
  UIAlerter* alerter = Instance();
  if (!alerter) return;
  std::string text;
  try {
    const Localization& texts = Localization::Current();
    // With no arguments, or more than MaxFormatArgs, the text is taken as it stands, without
    // formatting.
    text = args.empty() || args.size() > MaxFormatArgs ? texts.Get(key) : texts.GetFormat(key, std::span<const eng::FormatArg>(args));
  } catch (const std::exception&) {
    return;  // a text whose format does not fit its arguments is not worth a toast
  }
  alerter->Enqueue(std::move(text));
}

void UIAlerter::Show(Protocol::ResponseCode code) { Show("ERROR_" + ResponseCodeNames::Name(code)); }

void UIAlerter::Show(Protocol::ResponseCode code, std::string context) {
  Show("ERROR_" + ResponseCodeNames::Name(code), {eng::FormatArg(std::move(context))});
}

void UIAlerter::Enqueue(std::string text) {
  // Only waiting texts are compared. One already on screen has left the queue, so the same text
  // can be queued again behind it.
  if (std::find(_queue.begin(), _queue.end(), text) != _queue.end()) return;
  _queue.push_back(std::move(text));
}

void UIAlerter::Awake() {
  _instance = this;
  if (!toastTemplate) toastTemplate = eng::Resources::Load<eng::Template>(TemplateName);
}

void UIAlerter::OnEnable() { StartCoroutine(RunQueue()); }

eng::Routine UIAlerter::RunQueue() {
  for (;;) {
    if (_queue.empty()) {
      co_await eng::NextFrame();
      continue;
    }
    // The text leaves the queue before it is shown, so one that fails is logged and dropped, not
    // tried again.
    const std::string text = std::move(_queue.front());
    _queue.pop_front();
    // An exception that left the coroutine would end it, and later texts would wait with nothing
    // to show them.
    try {
      ShowToast(text);
    } catch (const std::exception& e) {
      eng::Log::Platform(eng::LogLevel::Error, std::string("a toast failed: ") + e.what());
    }
    co_await eng::WaitForSecondsRealtime(Interval);
  }
}

void UIAlerter::ShowToast(const std::string& text) {
  eng::GameObject* toast = nullptr;
  // Pooled toasts may have been destroyed meanwhile; dead handles are discarded until a live one
  // turns up or the pool is empty.
  while (!toast && !_pool.empty()) {
    toast = _pool.back().Get();
    _pool.pop_back();
  }
  if (!toast) {
    if (!toastTemplate) throw std::runtime_error("no toast template");
    toast = &eng::Object::Instantiate(*toastTemplate, &GetTransform());
  }
  toast->SetActive(true);
  eng::Transform& transform = toast->GetTransform();
  // A reused toast still has the place where its last run ended. BesideFixedPieces also measures
  // from this zero position.
  transform.SetLocalPosition(eng::Vector3::zero);
  transform.SetLocalScale(eng::Vector3::one);
  if (eng::Text* label = toast->GetComponentInChildren<eng::Text>(true)) {
    label->SetText(text);
    // As wide as its text, so a short one covers little of what lies beneath.
    if (auto* rect = toast->GetComponent<eng::RectTransform>()) {
      // A little slack: glyphs drawn at the window's pixel size measure a shade wider.
      const float width = std::min(ToastWidth, label->PreferredWidth() * 1.05f + 2.0f * ToastPadding);
      // Kept between 440 and 1100: a preferred width of 200 gives 270 and is raised to 440, 600
      // gives 690, and 1200 gives 1320 and is cut to 1100.
      rect->SetSizeDelta({std::max(width, ToastHeight * 4.0f), rect->SizeDelta().y});
    }
  }

  // Must follow the resizing above, since the toast's rectangle on screen decides how far it has
  // to move aside.
  const eng::Vector2 place = BesideFixedPieces(*toast);
  transform.SetLocalPosition({place.x, 0.0f, 0.0f});
  eng::Sequence sequence = eng::Tweens::NewSequence();
  // Pop, rise and fade take 0.25 + 0.5 + 0.5 = 1.25 seconds, longer than Interval, so toasts can
  // overlap and the pool can come to hold several.
  sequence.Append(eng::Tweens::PunchScale(transform, {0.1f, 0.1f, 0.1f}, 0.25f, 1, 1.0f))
      .Append(eng::Tweens::LocalMove(transform, {place.x, place.y, 0.0f}, 0.5f));
  if (eng::CanvasGroup* group = toast->GetComponent<eng::CanvasGroup>()) {
    // The last fade left a pooled toast at alpha 0.
    group->SetAlpha(1.0f);
    sequence.Append(eng::Tweens::Fade(*group, 0.0f, 0.5f));
  } else {
    // Without a group to fade, the toast stays for the same half second before it is hidden.
    sequence.AppendInterval(0.5f);
  }
  // The callback runs later, when the toast or the alerter may be gone, so it holds handles and
  // checks both. Without the alerter the toast is only hidden.
  const eng::Handle<eng::GameObject> pooled(toast);
  const eng::Handle<UIAlerter> self(this);
  sequence.AppendCallback([pooled, self] {
    if (!pooled) return;
    pooled->SetActive(false);
    if (self) self->_pool.push_back(pooled);
  });
  sequence.SetTarget(*toast);
  EventBus::Instance().alerted.Raise();
}

eng::Vector2 UIAlerter::BesideFixedPieces(eng::GameObject& toast) const {
  const auto* layer = GetComponent<eng::RectTransform>();
  const eng::Rect band = UIKeepClear::OnScreen(GetGameObject());
  // Without a rectangle of its own to measure in, the layer lets the toast rise straight up.
  if (layer == nullptr || band.width <= 0.0f) return {0.0f, Rise};
  eng::Transform& transform = toast.GetTransform();
  const eng::Rect start = UIKeepClear::OnScreen(toast);
  // Moves the toast to the end of its rise just to measure it there, then puts it back; start and
  // end together bound the whole way.
  transform.SetLocalPosition({0.0f, Rise, 0.0f});
  const eng::Rect end = UIKeepClear::OnScreen(toast);
  transform.SetLocalPosition(eng::Vector3::zero);
  const std::vector<eng::Rect> fixed = UIKeepClear::Areas(&toast, true);
  // Layer units per screen pixel: a layer 1920 wide shown on 1280 pixels gives 1.5, so a move of
  // 40 pixels becomes 60 units.
  const float units = layer->Size().x / band.width;
  // Sideways only, all the way it rises; where no place beside them is free, it stays in its
  // band above the bottom bar, which the lobby's panels leave clear.
  const eng::Rect path = eng::Rect::MinMaxRect(start.xMin(), start.yMin(), end.xMax(), end.yMax());
  // The bounds are exactly as high as the path, so any vertical move would leave them and only
  // sideways ones remain.
  const eng::Vector2 away = UIKeepClear::Away(path, fixed, {band.x, path.y, band.width, path.height});
  const eng::Rect moved{path.x + away.x, path.y, path.width, path.height};
  // Away returns zero both when nothing is in the way and when no place is free; this check tells
  // the two apart.
  const bool crosses = std::any_of(fixed.begin(), fixed.end(), [&](const eng::Rect& area) { return moved.Overlaps(area); });
  if (crosses) return {0.0f, 0.0f};
  return {away.x * units, Rise};
}

void UIAlerter::RegisterTemplate() {
  eng::Template::Register(std::string(TemplateName), [](eng::GameObject& root) {
    auto& rect = root.AddComponent<eng::RectTransform>();
    rect.SetSizeDelta({ToastWidth, ToastHeight});
    root.AddComponent<eng::CanvasGroup>().SetBlocksRaycasts(false);
    // Keeps toasts out of the fixed areas that BesideFixedPieces asks for, so they do not dodge
    // one another.
    root.AddComponent<UIKeepClear>().transient = true;
    eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, {ToastWidth, ToastHeight},
                                           Palette::Toast);
    // The panel follows the root, whose width ShowToast sets for each text, and the label follows
    // the panel.
    panel.Rect().Stretch();
    panel.SetRaycastTarget(false);
    eng::Text& label = UIPopupLook::Label(panel.GetTransform(), "Text", {}, {}, 38.0f);
    ScreenZones::Inset(label.Rect(), ToastPadding, ToastPadding, 5.0f, 5.0f);
    label.SetOutlineWidth(2.0f);
  });
}
