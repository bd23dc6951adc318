/*
 * Fills the child rows with the stats of one card and hides the rows that are left over. The rows
 * are collected once on waking; after that, a selection or a card update stores a copy of the
 * card, and the redraw looks up its balance data by type. Subscriptions last from enable to
 * disable, so a disabled list hears neither event.
 */
#include "screens/cards/UICardAbilityList.h"

#include <optional>
#include <string>

#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "screens/cards/UICardListItem.h"

void UICardAbilityList::Awake() {
  const eng::Transform& root = GetTransform();
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    if (auto* item = root.GetChild(i).GetGameObject().GetComponent<UICardAbilityListItem>()) {
      _items.emplace_back(item);
      // Set also activates the row, so rows start out shown but blank until the first completed
      // redraw hides the spare ones.
      item->Set("", "", false);
    }
  }
}

void UICardAbilityList::OnEnable() {
  if (cardSelected) _listeners.Add(cardSelected->Subscribe<&UICardAbilityList::OnCardSelected>(this));
  _listeners.Add(EventBus::Instance().cardUpdated.Subscribe<&UICardAbilityList::OnCardUpdated>(this));
}

void UICardAbilityList::OnDisable() { _listeners.Clear(); }

void UICardAbilityList::OnCardSelected(UICardListItem& item) {
  _card = item.Source();
  Redraw(false);
}

void UICardAbilityList::OnCardUpdated(const Core::Card& card) {
  // Compared by id, so an update to a different card leaves the rows alone.
  if (card._id != _card._id) return;
  _card = card;
  Redraw(true);
}

void UICardAbilityList::Hide(std::size_t from) {
  for (std::size_t i = from; i < _items.size(); ++i) {
    if (UICardAbilityListItem* item = _items[i].Get()) item->GetGameObject().SetActive(false);
  }
}

void UICardAbilityList::Redraw(bool punch) {
  if (_card == Core::Card::Null) return;
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const std::optional<CardData> data = balance != nullptr ? balance->FindCard(_card.type) : std::nullopt;
  if (!data) return;
  const Localization& texts = Localization::Current();
  std::size_t row = 0;
  auto set = [&](const std::string& name, const std::string& value, bool bounce) {
    if (row < _items.size()) {
      if (UICardAbilityListItem* item = _items[row].Get()) item->Set(name, value, bounce);
    }
    // Counts on even when no row was left for the stat; row may then pass the end, and Hide(row)
    // has nothing to do.
    ++row;
  };
  switch (data->category) {
    case CardCategory::Hero: {
      const HeroData& hero = data->hero;
      set(texts.Get("CONTEXT_TIER"), eng::NetFormat::Format("T{0}", data->tier), false);
      set(texts.Get("CONTEXT_COST"), eng::NetFormat::Format("{0}", data->cost), false);
      set(texts.Get("CONTEXT_HP"), eng::NetFormat::Format("{0}", hero.GetHp(_card.level)), punch);
      set(texts.Get("CONTEXT_ATTACK"), eng::NetFormat::Format("{0}", hero.GetAttack(_card.level)), punch);
      set(texts.Get("CONTEXT_ATTACK_SPEED"), eng::NetFormat::Format("{0:N1}", hero.attackSpeed), false);
      set(texts.Get("CONTEXT_MOVE_SPEED"), eng::NetFormat::Format("{0}", hero.moveSpeed), false);
      // Any location other than Back is labelled as front.
      const std::string spawn = hero.spawnLocation == SpawnLoc::Back ? "SPAWN_LOC_Back" : "SPAWN_LOC_Front";
      set(texts.Get("CONTEXT_SPAWN"), texts.Get(spawn), false);
      break;
    }
    case CardCategory::Spell:
      set(texts.Get("CONTEXT_TIER"), eng::NetFormat::Format("T{0}", data->tier), false);
      set(texts.Get("CONTEXT_COST"), eng::NetFormat::Format("{0}", data->cost), false);
      break;
    default:
      // Leaves before Hide, so another category keeps the rows as they were.
      return;
  }
  // A hero fills seven rows and a spell two: with seven rows, a spell shown after a hero hides
  // indexes 2 to 6.
  Hide(row);
}
