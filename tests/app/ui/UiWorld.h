#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/ScreenLinks.h"
#include "app/ui/UIOverlays.h"
#include "app/ui/UIPopup.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/Session.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/testing/EngineHarness.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/NullRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

// A headless 1920 x 1080 scene with the overlay layers (popups, banners, toasts, blockers), a
// named player and no screen links installed.
class UiWorld : public ::testing::Test {
 protected:
  UiWorld() : graphics(std::make_unique<eng::NullRenderer>(1920, 1080)) {
    eng::EventSystem::Current().Reset();
    EventBus::Instance().Initialize();
    Session::RegisterDataAsset();
    Session::Require().SetUserName("Player");
    ScreenLinks::Reset();
    UIOverlays::RegisterTemplates();
    UIOverlays::Build();
    harness.Step();
  }
  ~UiWorld() override {
    ScreenLinks::Reset();
    eng::EventSystem::Current().Reset();
  }

  static std::string Text(std::string_view key) { return Localization::Current().Get(key); }

  // The open (not closed) popups under the manager, in child order.
  std::vector<UIPopup*> OpenPopups() const {
    std::vector<UIPopup*> open;
    const eng::Transform& root = UIPopupManager::Require().GetTransform();
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
      UIPopup* popup = root.GetChild(i).GetGameObject().GetComponent<UIPopup>();
      if (popup && !popup->IsClosed()) open.push_back(popup);
    }
    return open;
  }
  std::size_t PopupObjects() const { return UIPopupManager::Require().GetTransform().ChildCount(); }

  // The screen point at the centre of a UI object, as the last layout placed it.
  static eng::Vector2 ScreenCentre(const eng::GameObject& object) {
    const auto corners = object.GetComponent<eng::RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  }
  // Lays out, taps the centre of the object through the pointer events, and runs the frame that
  // handles the tap.
  void Tap(const eng::GameObject& object) {
    harness.Step();
    pointer.Tap(ScreenCentre(object));
    harness.Step();
  }
  static eng::GameObject& Child(const eng::Component& owner, std::string_view name) {
    eng::Transform* found = owner.GetTransform().FindRecursive(name);
    if (!found) throw std::logic_error("no child " + std::string(name));
    return found->GetGameObject();
  }

  eng::EngineHarness harness;
  eng::Graphics graphics;
  eng::UISystem ui;
  eng::PointerDriver pointer;
};
