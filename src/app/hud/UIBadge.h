#pragma once

#include <initializer_list>

#include "foundation/events/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Transform.h"
#include "platform/math/Vector2.h"

enum class BadgeType : int {
  None = 0,
  CanOpenNormalLootBox1 = 1,
  CanOpenNormalLootBox10 = 2,
  CanOpenPremiumLootBox1 = 3,
  CanOpenPremiumLootBox10 = 4,
  CompletableMission = 5,
  ExistsUnreadMail = 6,
  CompletableEventMission = 7,
  CompletableNormalMission = 8,
  CompletableDailyMission = 9,
  ExistsSpecialShopAd = 10,
};

// A dot on a button, lit while there is something to do behind it. Listens from waking until it is
// destroyed, so a badge on a hidden screen is right when the screen shows.
class UIBadge : public eng::Component {
 public:
  eng::Handle<eng::GameObject> dot;
  BadgeType type = BadgeType::None;

  // Puts a red dot of that type on a button, at `at` from its centre (its top right corner, as a
  // rule); dark until its rule holds.
  static UIBadge& Place(eng::Transform& button, BadgeType type, eng::Vector2 at);
  // The same dot pinned on the button's top right corner, clear of its label, so that it stays
  // there whatever size the button is laid out at.
  static UIBadge& PlaceOnCorner(eng::Transform& button, BadgeType type);
  // Whether the dot's rule holds now; false for None and for values outside the table.
  static bool IsLit(BadgeType type);
  void Evaluate();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void EvaluateFor(std::initializer_list<BadgeType> types);
  void EvaluateMissions();

  EventSubscriptions _listeners;
};
