#pragma once

#include <vector>

#include "app/resources/ResourceLoader.h"
#include "battle/simulation/components/SpawnerComponent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace eng {
class Image;
}  // namespace eng

class BattleContext;

// The picture of the wave minion that comes next; hidden while none is due.
class UINextMinionInfo : public eng::Component {
 public:
  // Minion spawners first, each kind by its due tick.
  struct MinionSorter {
    bool operator()(const SpawnerComponent& a, const SpawnerComponent& b) const {
      if (a.isMinion != b.isMinion) return a.isMinion;
      return a.tick < b.tick;
    }
  };

  eng::Handle<eng::Image> cardImage;

  // null: the app's current context.
  void SetContext(BattleContext* context) { _context = context; }
  // Shows card `type`; -1: none.
  void Change(int type);
  int MinionType() const { return _minionType; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void CancelRequest();

  BattleContext* _context = nullptr;
  int _minionType = -1;
  ResourceLoader::RequestPtr _request;
  std::vector<SpawnerComponent> _spawners;  // reused every frame
};
