/*
 * Lights and darkens the dots on buttons. Place and PlaceOnCorner build a badge and give it its
 * dot and type; from waking on, events from the bus pass through EvaluateFor or EvaluateMissions,
 * which drop those that don't concern the type, to Evaluate. That asks the static IsLit and
 * switches the dot's object. The badge keeps no answer of its own: the session and the balance
 * data are read afresh on each evaluation.
 */
#include "app/hud/UIBadge.h"

#include <algorithm>
#include <cstdint>

#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "net/Session.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIBuilder.h"

namespace {

// Compared in 64 bits: ten boxes of a large price must not wrap into a lit dot.
bool CanAfford(const BalanceDataManager& balance, int amount, LootBoxCategory category, std::int64_t count) {
  // An amount equal to the cost is enough: at a price of 30, ten boxes cost 300, so 300 lights the
  // dot and 299 does not. The 64-bit count widens the product: 10 times 300,000,000 stays
  // 3,000,000,000, past the range of a 32-bit int.
  return static_cast<std::int64_t>(amount) >= count * balance.FindLootBox(category).price;
}

}  // namespace

UIBadge& UIBadge::Place(eng::Transform& button, BadgeType type, eng::Vector2 at) {
  eng::RectTransform& holder = eng::UIBuilder::CreateRect("Badge", button, at, Palette::BadgeSize);
  eng::Image& dot = eng::UIBuilder::CreateImage("Dot", holder.GetTransform(), {}, Palette::BadgeSize, Palette::BadgeDot);
  // The dot lies over the button, so it must not take the taps meant for it.
  dot.SetRaycastTarget(false);
  dot.GetGameObject().SetActive(false);
  UIBadge& badge = holder.GetGameObject().AddComponent<UIBadge>();
  // The type and the dot are set only after the component is added, and the rule is not asked
  // here: the dot waits for an event or the next enabling.
  badge.dot = dot.GetGameObject();
  badge.type = type;
  return badge;
}

UIBadge& UIBadge::PlaceOnCorner(eng::Transform& button, BadgeType type) {
  UIBadge& badge = Place(button, type, {});
  const float out = Palette::BadgeSize.x * 0.35f;
  // Replaces the centre position Place gave. The offset is 0.35 of the dot's width on both axes,
  // so a dot 40 wide is moved by 14.
  ScreenZones::Pin(*badge.GetComponent<eng::RectTransform>(), ScreenZones::TopRight, {out, out}, Palette::BadgeSize);
  return badge;
}

bool UIBadge::IsLit(BadgeType type) {
  const Session* session = Session::Instance();
  if (!session) return false;
  // Mail is answered before the balance check because it needs the session alone.
  if (type == BadgeType::ExistsUnreadMail) return session->UnreadMails() > 0;
  // Every other rule reads the balance data, which a fresh client may not have yet.
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  // Until the balance is loaded, this darkens the mission and ad types too, though their cases
  // below ask only the session.
  if (!balance || !balance->IsLoaded()) return false;
  switch (type) {
    case BadgeType::CanOpenNormalLootBox1:
      return CanAfford(*balance, session->Coin(), LootBoxCategory::Normal, 1);
    case BadgeType::CanOpenNormalLootBox10:
      return CanAfford(*balance, session->Coin(), LootBoxCategory::Normal, 10);
    case BadgeType::CanOpenPremiumLootBox1:
      return CanAfford(*balance, session->Crystal(), LootBoxCategory::Premium, 1);
    case BadgeType::CanOpenPremiumLootBox10:
      return CanAfford(*balance, session->Crystal(), LootBoxCategory::Premium, 10);
    case BadgeType::CompletableMission:
      return session->ExistsCompletableMission();
    case BadgeType::CompletableEventMission:
      return session->ExistsCompletableEventMission();
    case BadgeType::CompletableNormalMission:
      return session->ExistsCompletableNormalMission();
    case BadgeType::CompletableDailyMission:
      return session->ExistsCompletableDailyMission();
    case BadgeType::ExistsSpecialShopAd:
      return session->RemainedSpecialShopRefreshAdViewCount() > 0;
    // Unread mail has already returned above; it is named here beside None so that the switch
    // lists each enumerator.
    case BadgeType::ExistsUnreadMail:
    case BadgeType::None:
      break;
  }
  return false;
}

void UIBadge::Evaluate() {
  // Only the dot's object is switched. The badge sits on the holder, which stays active and goes
  // on receiving its callbacks.
  if (eng::GameObject* shown = dot.Get()) shown->SetActive(IsLit(type));
}

void UIBadge::EvaluateFor(std::initializer_list<BadgeType> types) {
  if (std::find(types.begin(), types.end(), type) != types.end()) Evaluate();
}

void UIBadge::EvaluateMissions() {
  EvaluateFor({BadgeType::CompletableMission, BadgeType::CompletableEventMission, BadgeType::CompletableNormalMission,
               BadgeType::CompletableDailyMission});
}

void UIBadge::Awake() {
  EventBus& bus = EventBus::Instance();
  // Cleared first, so that the badge holds one set of subscriptions. The callbacks capture this,
  // which is why OnDestroy has to drop them.
  _listeners.Clear();
  _listeners.Add(bus.coinChanged.Subscribe(
      [this] { EvaluateFor({BadgeType::CanOpenNormalLootBox1, BadgeType::CanOpenNormalLootBox10}); }));
  _listeners.Add(bus.crystalChanged.Subscribe(
      [this] { EvaluateFor({BadgeType::CanOpenPremiumLootBox1, BadgeType::CanOpenPremiumLootBox10}); }));
  _listeners.Add(bus.unreadMailsChanged.Subscribe([this] { EvaluateFor({BadgeType::ExistsUnreadMail}); }));
  _listeners.Add(
      bus.specialShopAdViewCountChanged.Subscribe([this] { EvaluateFor({BadgeType::ExistsSpecialShopAd}); }));
  _listeners.Add(bus.recordChanged.Subscribe([this] { EvaluateMissions(); }));
  // The number these events carry is ignored: whichever mission changed, the session is asked
  // again.
  for (IntEvent* missions : {&bus.dailyMissionRecordAdded, &bus.normalMissionRecordAdded, &bus.eventMissionRecordUpdated}) {
    _listeners.Add(missions->Subscribe([this] { EvaluateMissions(); }));
  }
  // A view change asks again whatever the type, which also catches changes that have no event
  // above, such as the balance data finishing its load.
  _listeners.Add(bus.viewChanged.Subscribe([this] { Evaluate(); }));
}

void UIBadge::OnEnable() {
  const Session* session = Session::Instance();
  // Before the session is bound the dot is left as it stands, rather than judged on data that has
  // not arrived.
  if (session && session->IsBinded()) Evaluate();
}

void UIBadge::OnDestroy() { _listeners.Clear(); }
