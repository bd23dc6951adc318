#pragma once

#include "app/views/View.h"
#include "app/widgets/UITab.h"
#include "platform/engine/Handle.h"

// The shop: event, crystal and gold products of the balance data, and the player's special shop,
// one tab page each.
class ShopView : public View {
 public:
  eng::Handle<UITab> tab;

  ViewType Type() const override { return ViewType::Shop; }
  void Refresh() override {}
  void OnInitialize() override;
  void OnCleanUp() override {}
  // The selected page redraws; a player no longer signed in is sent back to the title.
  void OnShow() override;
  void OnHide() override {}

  // Builds the view under parent (the views' canvas), inactive until initialized. Its tab row
  // follows the HUD's shop tab, so the top bar can choose a page before the shop opens.
  static ShopView& Create(eng::Transform& parent);

 private:
  static void CheckSignIn();
};
