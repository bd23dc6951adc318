#pragma once

#include <memory>
#include <string_view>

#include "platform/anim/Skeleton.h"
#include "platform/gfx/Renderer.h"
#include "platform/math/Vector3.h"

namespace eng {

// A rig in the world: plays its skeleton on the game clock and draws its parts at the object's
// transform, tinted by the skeleton's colour with its black colour added on top. Disabled, it
// neither moves nor draws. The skeleton moves in LateUpdate, after the frame's game logic, tweens
// and battle tick have set what it plays.
class SkeletonAnimation : public Renderer {
 public:
  // Gives the component its rig; until then it has no skeleton and draws nothing.
  void Initialize(std::shared_ptr<const RigData> data);
  Skeleton* GetSkeleton() { return _skeleton.get(); }
  const Skeleton* GetSkeleton() const { return _skeleton.get(); }
  // The rig's shared data; none before Initialize.
  std::shared_ptr<const RigData> Data() const;

  // A bone's world position; the object's position for a bone the rig lacks.
  Vector3 BoneWorldPosition(std::string_view bone) const;

  void Draw(RenderContext& context) override;

 protected:
  void LateUpdate() override;

 private:
  std::unique_ptr<Skeleton> _skeleton;
};

}  // namespace eng
