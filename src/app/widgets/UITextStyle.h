#pragma once

#include <memory>

#include "app/widgets/TextStyle.h"
#include "platform/engine/Component.h"

// Gives the text on its object a shared style whenever it is enabled.
class UITextStyle : public eng::Component {
 public:
  std::shared_ptr<TextStyle> style;

 protected:
  void OnEnable() override;
};
