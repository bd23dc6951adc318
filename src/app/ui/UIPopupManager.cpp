/*
 * Creates popups from templates as children of this object and keeps no separate list of them:
 * child order is the stack, with the last child on top. Make loads a template, places the instance
 * last, fits it, adds its background and starts its opening. A closed popup remains a child until
 * it is destroyed, so the searches skip those marked closed. View changes and disconnects close
 * everything, and Update moves the keyboard focus between the popups and whatever held it before.
 */
#include "app/ui/UIPopupManager.h"

#include <SDL.h>

#include <stdexcept>

#include "app/ui/ScreenZones.h"
#include "app/widgets/UIFitInParent.h"
#include "foundation/events/EventBus.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
// Popups that large responses open; loaded with the manager so that the first one shows at once.
constexpr std::string_view PreloadedPopups[] = {"UILootBoxOpenResultPopup", "UINewHeroPopup", "UIRewardPopup",
                                                 "UIMailPopup"};
}  // namespace

UIPopupManager* UIPopupManager::Instance() {
  if (!_instance) {
    _instance = eng::Object::FindObjectOfType<UIPopupManager>(true);
    // The manager found may not have had its Awake yet, and it must be subscribed and hold its
    // background template before use.
    if (UIPopupManager* found = _instance.Get()) found->Initialize();
  }
  return _instance.Get();
}

UIPopupManager& UIPopupManager::Require() {
  if (UIPopupManager* manager = Instance()) return *manager;
  throw std::logic_error("no UIPopupManager in the scene");
}

void UIPopupManager::Initialize() {
  // Both Instance and Awake come here; a second pass would subscribe the listeners twice.
  if (_initialized) return;
  _initialized = true;
  EventBus& bus = EventBus::Instance();
  _listeners.Add(bus.viewChanged.Subscribe([this] { CloseAll(); }));
  _listeners.Add(bus.disconnected.Subscribe([this] { CloseAll(); }));
  _templates.clear();
  _backgroundTemplate = eng::Resources::Load<eng::Template>(BackgroundTemplate);
}

void UIPopupManager::Awake() {
  _instance = this;
  Initialize();
  for (std::string_view name : PreloadedPopups) {
    // Screens that are not built yet have no template; they are looked up again when shown.
    const std::string path = TemplatePath(name);
    if (auto found = eng::Resources::Load<eng::Template>(path)) _templates.emplace(path, std::move(found));
  }
}

void UIPopupManager::OnDestroy() { _listeners.Clear(); }

std::shared_ptr<const eng::Template> UIPopupManager::LoadTemplate(const std::string& path) {
  if (auto cached = _templates.find(path); cached != _templates.end()) return cached->second;
  std::shared_ptr<const eng::Template> loaded = eng::Resources::Load<eng::Template>(path);
  // Only found templates are cached, so a missing one is looked up afresh at the next request.
  if (!loaded) throw std::runtime_error("The popup template is missing from the resources: " + path);
  _templates.emplace(path, loaded);
  return loaded;
}

UIPopup* UIPopupManager::FindOpen(const std::type_info& type) const {
  const eng::Transform& self = GetTransform();
  for (std::size_t i = 0; i < self.ChildCount(); ++i) {
    UIPopup* popup = self.GetChild(i).GetGameObject().GetComponent<UIPopup>();
    // The exact dynamic type must match: a popup of a derived class does not count as its base.
    if (popup && !popup->IsClosed() && typeid(*popup) == type) return popup;
  }
  return nullptr;
}

UIPopup& UIPopupManager::Make(const std::string& path, const std::function<UIPopup*(eng::GameObject&)>& popupOf) {
  const auto original = LoadTemplate(path);
  eng::GameObject& object = eng::Object::Instantiate(*original, &GetTransform());
  // Last among the children means drawn over the other popups and found first by TopPopup.
  object.GetTransform().SetAsLastSibling();
  UIPopup* popup = popupOf(object);
  // The instance is already in the scene, so it is removed before the error leaves.
  if (!popup) {
    eng::Object::Destroy(object);
    throw std::runtime_error("The popup template does not hold its popup: " + path);
  }
  object.SetActive(true);
  FitToScreen(*popup);
  AddBackground(*popup);
  PlayOpening(*popup);
  EventBus::Instance().popupOpened.Raise(std::string(OpenedSound));
  return *popup;
}

void UIPopupManager::FitToScreen(UIPopup& popup) {
  eng::Transform* found = popup.GetTransform().Find("Panel");
  const eng::RectTransform* panel = found ? found->GetGameObject().GetComponent<eng::RectTransform>() : nullptr;
  // A panel stretched over the popup follows the screen already.
  if (!panel || panel->AnchorMin() != panel->AnchorMax()) return;
  auto& fit = found->GetGameObject().AddComponent<UIFitInParent>();
  fit.margin = ScreenZones::Gap;
  fit.fitHeight = true;
  // Fitted at once, so that the opening already shows the panel at its final size.
  fit.Fit();
}

void UIPopupManager::AddBackground(UIPopup& popup) {
  // A popup may opt out of the background, and a missing template only leaves it without one.
  if (!popup.useDefaultBackground || !_backgroundTemplate) return;
  eng::GameObject& background = eng::Object::Instantiate(*_backgroundTemplate, &popup.GetTransform());
  // Behind the popup's other children, so it receives just the taps that miss them.
  background.GetTransform().SetAsFirstSibling();
  eng::Image* image = background.GetComponent<eng::Image>();
  if (!image) return;
  if (popup.useCustomBackgroundColor) image->SetColor(popup.customBackgroundColor);
  // Read after the custom tint is applied, so the fade ends at that colour's own opacity: a tint
  // with alpha 0.6 goes from 0 to 0.6.
  const float alpha = image->GetColor().a;
  image->SetColor(image->GetColor().WithAlpha(0.0f));
  eng::Tweens::Fade(*image, alpha, BackgroundFadeSeconds);
}

void UIPopupManager::PlayOpening(UIPopup& popup) {
  eng::CanvasGroup* group = popup.GetComponent<eng::CanvasGroup>();
  // Popups without a canvas group appear at once, at full size.
  if (!group) return;
  eng::Transform& transform = popup.GetTransform();
  group->SetAlpha(0.1f);
  transform.SetLocalScale(eng::Vector3::zero);
  // The steps run one after the other: 0.1 seconds of growing while nearly transparent, then 0.1
  // seconds of fading in.
  eng::Tweens::NewSequence()
      .Append(eng::Tweens::Scale(transform, 1.0f, 0.1f))
      .Append(eng::Tweens::Fade(*group, 1.0f, 0.1f))
      .SetTarget(popup.GetGameObject());
}

void UIPopupManager::CloseAll() {
  eng::Transform& self = GetTransform();
  // By index: a close callback may open another popup, which lands at the end.
  for (std::size_t i = 0; i < self.ChildCount(); ++i) {
    if (UIPopup* popup = self.GetChild(i).GetGameObject().GetComponent<UIPopup>()) popup->Close();
  }
}

UIPopup* UIPopupManager::TopPopup() const {
  const eng::Transform& self = GetTransform();
  // The test comes before the decrement takes effect, so the unsigned index ends at 0 without
  // wrapping: three children are visited as 2, 1, 0.
  for (std::size_t i = self.ChildCount(); i-- > 0;) {
    UIPopup* popup = self.GetChild(i).GetGameObject().GetComponent<UIPopup>();
    if (popup && !popup->IsClosed()) return popup;
  }
  return nullptr;
}

void UIPopupManager::Update() {
  eng::EventSystem& events = eng::EventSystem::Current();
  eng::GameObject* selected = events.CurrentSelectedGameObject();
  const bool ours = selected && selected->GetTransform().IsChildOf(GetTransform());
  // Closed popups do not count, so the focus goes back without waiting for their destruction.
  if (TopPopup()) {
    if (ours) return;
    // Focus held outside the popups is remembered before it is taken. While it stays within them
    // nothing is overwritten, so a popup over a popup keeps the original holder.
    if (selected) _keyboardBefore = selected;
    events.SetSelectedGameObject(&GetGameObject());
  } else if (ours || (!selected && _keyboardBefore)) {
    // The tap on a popup's last button drops the focus, so nothing may hold the keys by now.
    events.SetSelectedGameObject(_keyboardBefore.Get());
    _keyboardBefore.Reset();
  } else {
    // Something else was selected meanwhile, or nothing was remembered: the present focus stands
    // and the old holder is forgotten.
    _keyboardBefore.Reset();
  }
}

void UIPopupManager::OnKeyDown(int key, int /*modifiers*/) {
  if (key != SDLK_ESCAPE) return;
  // Escape counts as a tap on the background, so a popup that only its buttons may answer stays
  // open.
  if (UIPopup* top = TopPopup()) top->CloseByBackground();
}
