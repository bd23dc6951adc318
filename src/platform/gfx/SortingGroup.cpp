/*
 * Takes the group's serial from Renderer::NextSerial() once, at construction.
 */
#include "platform/gfx/SortingGroup.h"

#include "platform/gfx/Renderer.h"

namespace eng {

SortingGroup::SortingGroup() : _serial(Renderer::NextSerial()) {}

}  // namespace eng
