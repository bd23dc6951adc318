#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"

// One row of the stats list: a stat's name and its value.
class UICardAbilityListItem : public eng::Component {
 public:
  static constexpr float PunchSeconds = 0.1f;

  eng::Handle<eng::Text> nameText;
  eng::Handle<eng::Text> valueText;

  // Shows the row; with punch the value bounces to draw the eye to a changed number.
  void Set(const std::string& abilityName, const std::string& value, bool punch);
};
