#pragma once

#include <string_view>

#include "app/ui/UIPopupLook.h"
#include "foundation/localization/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/math/Vector2.h"
#include "platform/ui/CanvasGroup.h"

// What the mode popups' templates share: a full-screen root with the popup on it, dismissed by a
// tap on the dimmed background, and a titled panel whose children are the popup's own.
template <class Popup>
struct ModePopupFrame {
  Popup& popup;
  eng::Transform& body;

  static ModePopupFrame Build(eng::GameObject& root, eng::Vector2 size, std::string_view titleKey) {
    UIPopupLook::FullScreen(root);
    root.AddComponent<eng::CanvasGroup>();
    Popup& popup = root.AddComponent<Popup>();
    popup.closeWhenClickBackground = true;
    popup.useDefaultBackground = true;
    eng::Transform& body = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, size).GetTransform();
    UIPopupLook::Label(body, "Title", {0.0f, size.y * 0.5f - 70.0f}, {size.x - 100.0f, 80.0f}, 52.0f,
                       UIPopupLook::TitleColor)
        .SetText(Localization::Current().Get(titleKey));
    return {popup, body};
  }
};
