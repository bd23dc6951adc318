#pragma once

#include <memory>

#include "platform/anim/Skeleton.h"
#include "platform/ui/Graphic.h"

namespace eng {

// A rig inside a UI rectangle (animated card art): the rig's bounds fitted into the rectangle,
// feet on its bottom edge, centred across; tinted by the graphic's colour and the canvas groups
// above it as well as by the skeleton's own colour.
class SkeletonGraphic : public Graphic {
 public:
  void Initialize(std::shared_ptr<const RigData> data);
  Skeleton* GetSkeleton() { return _skeleton.get(); }
  std::shared_ptr<const RigData> Data() const;

  void Draw(UIDrawContext& context) override;

 protected:
  void LateUpdate() override;

 private:
  std::unique_ptr<Skeleton> _skeleton;
};

}  // namespace eng
