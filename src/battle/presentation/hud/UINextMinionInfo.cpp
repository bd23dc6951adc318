/*
 * Polls the spawners every frame and turns the next due minion's card type into a picture. Update
 * hands the type to Change, which returns early while it stays the same, so a picture is requested
 * only on a change. The request is kept in _request and cancelled before another starts or when
 * the component is disabled.
 */
#include "battle/presentation/hud/UINextMinionInfo.h"

#include <algorithm>

#include "battle/presentation/hud/HudWidgets.h"
#include "battle/simulation/BattleContext.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/World.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

void UINextMinionInfo::Update() {
  BattleContext* context = HudWidgets::Resolve(_context);
  if (context == nullptr) {
    Change(-1);
    return;
  }
  context->EntityWorld().CreateQuery(ecs::With<SpawnerComponent>{}).ToComponentArray(_spawners);
  // Only the first of the sorted spawners matters: the first smallest is the one a stable sort puts first.
  const auto first = std::min_element(_spawners.begin(), _spawners.end(), MinionSorter{});
  // Minion spawners sort first, so a smallest entry that is not one means that there is none at
  // all.
  Change(first != _spawners.end() && first->isMinion ? first->cardType : -1);
}

void UINextMinionInfo::Change(int type) {
  if (type == _minionType) return;
  CancelRequest();
  _minionType = type;
  eng::Image* image = cardImage.Get();
  if (image == nullptr) return;
  image->GetGameObject().SetActive(false);
  if (type == -1 || ResourceLoader::Instance() == nullptr) return;
  const eng::Handle<eng::Image> target(*image);
  _request = ResourceLoader::LoadCardImage(type, *image, false, [target] {
    if (eng::Image* shown = target.Get()) shown->GetGameObject().SetActive(true);
  });
}

void UINextMinionInfo::OnDisable() {
  const bool pending = _request && !_request->IsCompleted();
  CancelRequest();
  // The picture never came: asked for again once enabled.
  if (pending) _minionType = -1;
}

void UINextMinionInfo::CancelRequest() {
  if (_request) _request->Cancel();
  _request.reset();
}
