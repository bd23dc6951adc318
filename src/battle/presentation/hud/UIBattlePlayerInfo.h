#pragma once

#include "foundation/BattleTypes.h"
#include "foundation/events/EventData.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace eng {
class Text;
}  // namespace eng
namespace Protocol {
class EmoteNotify;
}  // namespace Protocol

class BattleContext;
class UIBattleCardReplaceNotifier;
class UIBattleEmote;
class UISkeletonCardImage;

// One player's panel of the battle HUD: avatar, name and league tier, heroes on the field, the
// emotes the player sends and the cards the player swaps.
class UIBattlePlayerInfo : public eng::Component {
 public:
  static constexpr double HeroCountPeriod = 0.1;

  BattleType battleType = BattleType::Dual;
  SideType side = SideType::Left;
  // The player shown outside Dual battles.
  int playerNo = 0;
  eng::Handle<eng::Text> nameText;       // may be absent
  eng::Handle<eng::Text> unitCountText;  // may be absent
  eng::Handle<UISkeletonCardImage> avatarImage;
  eng::Handle<UIBattleEmote> emote;                            // may be absent
  eng::Handle<UIBattleCardReplaceNotifier> cardReplaceNotifier;  // may be absent

  // null: the app's current context.
  void SetContext(BattleContext* context) { _context = context; }
  // The player shown; -1 until the panel was enabled in a battle.
  int ShownPlayerNo() const { return _playerNo; }

  void OnEmoteReceived(const Protocol::EmoteNotify& push);
  void OnCardReplaced(const CardReplaceEventData& data);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Bind();
  eng::Routine RefreshHeroCount();

  BattleContext* _context = nullptr;
  int _playerNo = -1;
  eng::Coroutine _heroCount;
  EventSubscriptions _subscriptions;
};
