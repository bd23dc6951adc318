/*
 * Keeps what one bar needs to follow one unit: handles to its widgets, the unit and its character,
 * and the colours in use. The builder in HpBarCanvas fills the widget handles; the canvas then
 * calls Initialize to bind a unit, DoUpdate while the bar is handed out, and Release when it goes
 * back to the pool. The same object is bound again for later units.
 */
#pragma once

#include <memory>

#include "battle/presentation/Character.h"
#include "foundation/events/BattleEventData.h"
#include "foundation/events/GameEvent.h"
#include "foundation/presentation/HpBarColorPalette.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/math/Vector3.h"

namespace eng {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng

class HpBarCanvas;

// The bar over one unit: level badge, HP gauge and HP text, coloured by whose unit it is. Idle bars
// have the null entity as target and do nothing.
class HpBar final : public eng::Component {
 public:
  static constexpr float SmoothTime = 0.1f;
  static constexpr float FlashStepTime = 0.1f;
  static constexpr eng::Vector3 LevelPosition{-48.5f, 0.0f, 0.0f};

  std::shared_ptr<const HpBarColorPalette> colorPalette;
  eng::Handle<eng::GameObject> levelRoot;
  eng::Handle<eng::GameObject> hpRoot;
  eng::Handle<eng::Text> levelText;
  eng::Handle<eng::Text> hpText;
  eng::Handle<eng::Image> hpGaugeBg;
  eng::Handle<eng::Image> hpGaugeFg;
  eng::Handle<eng::Image> levelFg;
  eng::Handle<eng::Image> levelBg;
  eng::Vector3 offset;

  // Runs on new and pooled bars alike, so state left by a former unit must be overwritten here or
  // cleared by Release.
  void Initialize(HpBarCanvas& canvas, ecs::Entity entity);
  void RefreshColorSet();
  void Invalidate();
  void KillTween();
  // Called by the canvas, not the engine. A bar returned earlier in the same pass can still get
  // this call.
  void DoUpdate();
  // Drops the unit: the bar goes idle.
  void Release();

  ecs::Entity Target() const { return _target; }
  Character* TargetCharacter() const { return _targetCharacter.Get(); }
  const HpBarColorSet& ColorSet() const { return _colorSet; }
  int TweenId() const { return _tweenId; }

  void OnControlPlayerChanged(int playerNo);
  void OnDamaged(const DamagedEventData& data);
  void OnUnitDied(const EntityEventData& data);
  void OnTeamChanged(const EntityEventData& data);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool HasLiveTarget() const;

  HpBarCanvas* _canvas = nullptr;
  ecs::Entity _target;
  eng::Handle<Character> _targetCharacter;
  float _hpVel = 0.0f;
  HpBarColorSet _colorSet{};
  int _tweenId = 0;
  EventSubscriptions _subscriptions;
};
