#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/RectTransform.h"

// Marks a loading spinner: the loading blocker shows and hides its object, and its template
// makes it turn.
class UISpinner : public eng::Component {
 public:
  eng::Handle<eng::RectTransform> icon;
};
