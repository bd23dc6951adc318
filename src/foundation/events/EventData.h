#pragma once

#include <string>

#include "foundation/BattleCard.h"
#include "foundation/ViewType.h"
#include "foundation/core/Deck.h"
#include "foundation/events/ForwardTypes.h"

// Payload records of the game events, copied by value. Components they name (an avatar, a hand
// card) are the raiser's own objects, valid for the raise.

struct ViewChangeEventData {
  ViewType prev = ViewType::None;  // the view being left
  ViewType next = ViewType::None;  // the view being entered
  float ratio = 0.0f;              // transition progress: 0 at the switch, 1 at its end (may pass 1)
};

struct DeckChangeEventData {
  Core::Deck deck;    // the deck after the change
  std::string addId;  // id of the card put into the deck
};

struct AvatarChatEventData {
  Avatar* avatar = nullptr;  // the lobby avatar that spoke
  std::string msg;
};

struct AvatarEmoteEventData {
  Avatar* avatar = nullptr;
  int type = 0;  // emote type
};

struct WaveStartEventData {
  int wave = 0;
  int boss = -1;  // card type of the wave's boss; -1 when it has none
};

struct WaveEndEventData {
  int wave = 0;
  float time = 0.0f;  // the wave's length in whole seconds
};

enum class CardUseFailReason : int { NotEnoughEnergy = 0, OverMaxHero = 1 };

struct CardUseFailEventData {
  int playerNo = 0;
  CardUseFailReason type = CardUseFailReason::NotEnoughEnergy;
};

struct CardMergeEventData {
  BattleCard src;   // the card merged away
  BattleCard dest;  // the card it merged into
};

struct CardReplaceEventData {
  int playerNo = 0;
  int outCard = 0;  // card type taken out
  int inCard = 0;   // card type put in
};

struct UICardEventData {
  UICard* card = nullptr;
  const eng::PointerEventData* pointer = nullptr;
};

struct CustomBattleInviteEventData {
  std::string battleId;
  int avatar = 0;  // the inviter's avatar
  std::string name;  // the inviter's name
};
