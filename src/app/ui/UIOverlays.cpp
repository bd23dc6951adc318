/*
 * Registers the templates of the shared layers and builds those layers in the scene. Each layer is
 * a canvas with a stretched root below it, and the layer's manager sits on that root, so what it
 * creates becomes a child in the right drawing order. Templates come first because the managers
 * look theirs up by name as they start.
 */
#include "app/ui/UIOverlays.h"

#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIAlerter.h"
#include "app/ui/UIErrorMessagePopup.h"
#include "app/ui/UILoading.h"
#include "app/ui/UIMessagePopup.h"
#include "app/ui/UINotification.h"
#include "app/ui/UINotificationManager.h"
#include "app/ui/UIPopupBackground.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/UIBuilder.h"

namespace {

eng::RectTransform& Layer(const char* name, int order) {
  eng::Canvas& canvas = eng::UIBuilder::CreateCanvas(name, order);
  // The managers go on this child rather than on the canvas, so a layer's area can be inset, as
  // the toasts' is, without touching the canvas.
  eng::RectTransform& root = eng::UIBuilder::CreateRect(std::string(name) + "Root", canvas.GetTransform());
  root.Stretch();
  return root;
}

}  // namespace

void UIOverlays::RegisterTemplates() {
  UIPopupLook::Register();
  eng::Template::Register(std::string(UIPopupManager::BackgroundTemplate), [](eng::GameObject& root) {
    UIPopupLook::FullScreen(root);
    root.AddComponent<eng::Image>().SetColor(Palette::Dim);
    root.AddComponent<UIPopupBackground>();
  });
  UIMessagePopup::RegisterTemplate();
  UIErrorMessagePopup::RegisterTemplate();
  UIAlerter::RegisterTemplate();
  UINotification::RegisterTemplate();
}

void UIOverlays::Build() {
  Layer("Popups", eng::CanvasOrder::Popups).GetGameObject().AddComponent<UIPopupManager>();
  Layer("Banners", eng::CanvasOrder::Banners).GetGameObject().AddComponent<UINotificationManager>();
  // Toasts rise from just above the bottom bar, in the low band of the lobby's ground where only
  // feet stand: the balloons over the avatars' heads stay clear of them.
  eng::RectTransform& toasts = Layer("Toasts", eng::CanvasOrder::Toasts);
  // The top and bottom insets add up to Height - ToastHeight, so on a parent ScreenZones::Height
  // tall the layer is a band exactly one toast high.
  ScreenZones::Inset(toasts, 0.0f, 0.0f, ScreenZones::Height - ScreenZones::BottomBarHeight - ScreenZones::Gap - UIAlerter::ToastHeight,
                     ScreenZones::BottomBarHeight + ScreenZones::Gap);
  toasts.GetGameObject().AddComponent<UIAlerter>();
  UILoading::Create(Layer("Blockers", eng::CanvasOrder::Blockers).GetTransform());
}
