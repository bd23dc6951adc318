#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/gfx/RenderContext.h"

namespace eng {

// Base of the components that draw in the world. Renderers sort by sorting layer, then order in
// layer, then farther z first, then creation; a SortingGroup above a renderer sorts its whole
// subtree as one by the group's layer and order.
class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  const std::string& SortingLayerName() const { return _sortingLayerName; }
  void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }
  std::uint64_t Serial() const { return _serial; }

  virtual void Draw(RenderContext& context) = 0;
  // Whether it joins the world pass (an overlay canvas draws in its own pass).
  virtual bool DrawsInWorld() const { return true; }

  // A draw-order serial, shared with sorting groups so that ties break by creation.
  static std::uint64_t NextSerial();

  // Renderers active and enabled, in no particular order.
  static const std::vector<Renderer*>& ActiveRenderers();
  // The active ones that draw in the world, in draw order.
  static std::vector<Renderer*> SortedForWorld();

 protected:
  // Derived classes that override these call them.
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string _sortingLayerName = "Default";
  int _sortingOrder = 0;
  std::uint64_t _serial;
  std::ptrdiff_t _registered = -1;
};

}  // namespace eng
