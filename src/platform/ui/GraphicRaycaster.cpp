/*
 * Passes the pointer position to the nearest canvas at or above this object; an inactive canvas
 * adds nothing.
 */
#include "platform/ui/GraphicRaycaster.h"

namespace eng {

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const {
  const Canvas* canvas = GetComponentInParent<Canvas>();
  if (canvas != nullptr && canvas->IsActiveAndEnabled()) canvas->Raycast(data.position, results);
}

}  // namespace eng
