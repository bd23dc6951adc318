#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/EventHandlers.h"

namespace eng {

// Hit-tests pointers against the canvas it sits on (or the nearest one above it).
class GraphicRaycaster : public Component {
 public:
  // Graphics of this canvas under the pointer, top-most first, appended to results.
  void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const;
};

}  // namespace eng
