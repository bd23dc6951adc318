#pragma once

// The layers above the views that every scene has: popups, banners, toasts and loading blockers,
// each on its own screen canvas, and the templates they are made from.
class UIOverlays {
 public:
  // Registers the framework's templates ("Popup/UIPopupBackground", "Popup/UIMessagePopup",
  // "Popup/UIErrorMessagePopup", "UI/Toast", "UI/Notification") with the running engine.
  static void RegisterTemplates();
  // Builds the four layers with their managers in the active scene. Call once per scene, after
  // RegisterTemplates.
  static void Build();
};
