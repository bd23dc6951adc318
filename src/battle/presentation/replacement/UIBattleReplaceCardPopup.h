#pragma once

#include <memory>
#include <string_view>

#include "app/ui/UIPopup.h"
#include "foundation/core/Card.h"
#include "foundation/events/EventClasses.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"

namespace eng {
class Text;
}  // namespace eng

class BattleContext;
class UIReplaceCardList;

// The swap of a hero card of the battle deck for a card of the collection outside it. Picking one
// card in each list asks the server; its answer rewrites the controlled player's deck, hand and
// next card, outside the lockstep commands.
class UIBattleReplaceCardPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIBattleReplaceCardPopup";
  static constexpr const char* AlreadyUsedKey = "ALERTER_ALREADY_USE_CARD";
  static constexpr const char* ReplacedKey = "ALERTER_CARD_REPLACED";

  eng::Handle<eng::Text> replaceCountText;
  eng::Handle<UIReplaceCardList> deck;
  eng::Handle<UIReplaceCardList> cardList;
  std::shared_ptr<UIListEvent> deckSelectEvent;
  std::shared_ptr<UIListEvent> cardListSelectEvent;

  // The open popup, or a new one, initialized for context (null: the app's current one).
  static UIBattleReplaceCardPopup& Show(BattleContext* context = nullptr);
  static void RegisterTemplate();

  void SetContext(BattleContext* context) { _context = context; }
  void Initialize();
  void Refresh();
  void OnDeckItemSelected(UIListItem& item);
  void OnCardListItemSelected(UIListItem& item);
  void ReplaceCard(const Core::Card& out, const Core::Card& in);
  void OnReplaceCardSuccess(int playerNo, const Core::Card& out, const Core::Card& in);

  // The swap on the battle: the counters, the first deck entry of out's type, and every hand and
  // next card of that type, which keep their ids. False, with nothing written, when the player has
  // no entity any more.
  static bool Apply(BattleContext& context, int playerNo, const Core::Card& out, const Core::Card& in);

 private:
  BattleContext* _context = nullptr;
  bool _requesting = false;  // a swap asked and not answered yet
  EventSubscriptions _listeners;
};
