/*
 * Fills the card tiles of the replacement popup and gates taps on them. The list's Bind drops the
 * old tiles and selection, then creates, binds and hands each new tile to the callback before any
 * sorting. A tap goes the other way: the tile asks its parent list first and passes the event to
 * UIListItem only if the list accepts. The tier from the balance data drives both a tile's colours
 * and its place in the sort.
 */
#include "battle/presentation/replacement/UIReplaceCardList.h"

#include <algorithm>
#include <string>

#include "app/resources/ResourceLoader.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/singletons/TransformExtensions.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

eng::Color ToColor(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

// Falls back to 0 when the balance data is not loaded or lacks the type, so drawing and sorting
// still work.
int TierOf(int type) {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const std::optional<CardData> card = balance != nullptr ? balance->FindCard(type) : std::nullopt;
  return card ? card->tier : 0;
}

}  // namespace

void UIReplaceCardItem::Bind(const Core::Card& card) {
  _card = card;
  _selected = false;
  Refresh();
}

void UIReplaceCardItem::Refresh() {
  if (eng::Image* image = cardImage.Get(); image != nullptr && ResourceLoader::Instance() != nullptr) {
    ResourceLoader::LoadCardImage(_card.type, *image, true);
  }
  if (eng::Gradient* bg = bgImage.Get(); bg != nullptr && colorPalette) {
    const CardColorPalette::Data colors = colorPalette->Find(TierOf(_card.type));
    bg->SetColors(ToColor(colors.bgTop), ToColor(colors.bgBottom));
  }
  if (eng::Text* level = levelText.Get()) level->SetText("Lv." + std::to_string(_card.level));
  if (eng::GameObject* mark = selectedStateObj.Get()) mark->SetActive(_selected);
}

// The mark is searched by name on each call; a tile without such a child is left as it is.
void UIReplaceCardItem::SetOut(bool out) {
  if (eng::Transform* mark = TransformExtensions::FindChildRecursive(GetTransform(), OutMarkName)) {
    mark->GetGameObject().SetActive(out);
  }
}

void UIReplaceCardItem::OnPointerClick(eng::PointerEventData& data) {
  const auto* list = dynamic_cast<const UIReplaceCardList*>(Parent());
  // A tile whose parent is not this kind of list has no validator to ask, so its tap goes straight
  // through.
  if (list != nullptr && !list->Accepts(*this)) return;
  UIListItem::OnPointerClick(data);
}

void UIReplaceCardItem::OnSelected(UIListItem& selected) {
  // Compares addresses, not cards, so of two tiles with equal cards only the tapped one lights up.
  _selected = &selected == this;
  if (eng::GameObject* mark = selectedStateObj.Get()) mark->SetActive(_selected);
}

void UIReplaceCardList::Bind(const std::vector<Core::Card>& cards, bool descend, const ItemAction& callback) {
  Clear();
  _selectedItem.Reset();
  for (const Core::Card& card : cards) {
    if (card == Core::Card::Null) continue;
    UIReplaceCardItem& item = CreateItem();
    item.Bind(card);
    if (callback) callback(item);
  }
  if (descend) Sort([](const UIReplaceCardItem& a, const UIReplaceCardItem& b) { return Before(a.Card(), b.Card()); });
}

// Lower type breaks a full tie, which keeps the order strict: tier 3 level 1 precedes tier 2 level
// 9, and with both equal type 5 precedes type 8.
bool UIReplaceCardList::Before(const Core::Card& a, const Core::Card& b) {
  const int tierA = TierOf(a.type);
  const int tierB = TierOf(b.type);
  if (tierA != tierB) return tierA > tierB;
  if (a.level != b.level) return a.level > b.level;
  return a.type < b.type;
}
