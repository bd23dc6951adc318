#pragma once

#include <string_view>

#include "app/ui/UIPopup.h"
#include "app/widgets/UITab.h"
#include "platform/engine/Handle.h"

// The daily and normal missions on two tab pages; it opens on the daily page every time.
class UIMissionPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIMissionPopup";
  static constexpr int DailyTab = 0;
  static constexpr int NormalTab = 1;

  eng::Handle<UITab> tab;

  static UIMissionPopup& Show();

  static void RegisterTemplate();

 protected:
  void OnEnable() override;
};
