#pragma once

#include <string_view>

#include "app/ui/UIPopup.h"

// The terms of service; their text is part of the template.
class UITermsPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UITermsPopup";

  static UITermsPopup& Show();

  static void RegisterTemplate();
};
