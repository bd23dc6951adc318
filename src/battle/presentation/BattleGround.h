#pragma once

#include <memory>

#include "foundation/BattleTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/math/Vector3.h"

class ViewSettings;
struct BattleLayout;

// The battlefield's backdrop: one picture for ranked battles and one for every other kind, each
// with a path along every lane of the layout between the two nexus.
class BattleGround : public eng::Component {
 public:
  eng::Handle<eng::GameObject> dualImage;
  eng::Handle<eng::GameObject> otherImage;
  // Where the backdrop stands on a screen of the design's aspect ratio.
  eng::Vector3 position;
  // Its adjustment for other aspect ratios; none: no adjustment.
  std::shared_ptr<const ViewSettings> viewSettings;

  // The scene's backdrop, or null when the scene has none.
  static BattleGround* Instance();
  // The backdrop of this layout, hidden until a battle shows it. laneOffset: how far each lane
  // stops short of the nexus.
  static BattleGround& Create(const BattleLayout& layout, float laneOffset,
                              std::shared_ptr<const ViewSettings> viewSettings);

  void Show(BattleType type);
  void Hide();
};
