/*
 * Builds and runs the popup that swaps a deck card for one of the collection. Show gets the popup
 * from the manager, then Initialize wires the select events of both lists and fills them through
 * Refresh. A pick in one list leads to ReplaceCard only if the other list has a selection, so the
 * two picks may come in either order. ReplaceCard asks the server and writes nothing itself; on
 * success OnReplaceCardSuccess lets Apply change the battle, raises cardReplaced and closes the
 * popup.
 */
#include "battle/presentation/replacement/UIBattleReplaceCardPopup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/ui/UIAlerter.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/hud/HudWidgets.h"
#include "battle/presentation/replacement/UIReplaceCardList.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/ECSExtensions.h"
#include "battle/simulation/components/CurrentCardBufferElement.h"
#include "battle/simulation/components/DeckBufferElement.h"
#include "battle/simulation/components/NextCardBufferElement.h"
#include "foundation/events/EventBus.h"
#include "foundation/presentation/CardColorPalette.h"
#include "foundation/presentation/PresentationTables.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIBuilder.h"
#include "protocol.pb.h"

namespace {

constexpr std::string_view ItemTemplateName = "Battle/UIReplaceCardItem";
constexpr eng::Vector2 kTileSize{150.0f, 190.0f};

bool Contains(const std::vector<int>& types, int type) { return std::find(types.begin(), types.end(), type) != types.end(); }

// Writes type and level only, so the other fields of a matching element keep their values. The
// buffer is fetched without a check, so the caller has to make sure that the player has one.
template <class Element>
void Rewrite(ecs::World& world, ecs::Entity player, const Core::Card& out, const Core::Card& in) {
  for (Element& element : world.GetBuffer<Element>(player)) {
    if (element.card.type != out.type) continue;
    element.card.type = in.type;
    element.card.level = in.level;
  }
}

// Builds one tile from back to front: background, art, level, selection tint and the OUT cover.
// The children all have raycasts turned off, so a tap anywhere on the tile lands on the root's
// transparent image.
void BuildItem(eng::GameObject& root) {
  auto& rect = root.AddComponent<eng::RectTransform>();
  rect.SetSizeDelta(kTileSize);
  // The tap target: the whole tile.
  root.AddComponent<eng::Image>().SetColor(eng::Color(0.0f, 0.0f, 0.0f, 0.0f));
  UIReplaceCardItem& item = root.AddComponent<UIReplaceCardItem>();
  eng::Transform& t = root.GetTransform();
  eng::Image& bg = eng::UIBuilder::CreateImage("Bg", t, {}, kTileSize, eng::Color::white);
  bg.SetRaycastTarget(false);
  item.bgImage = &bg.GetGameObject().AddComponent<eng::Gradient>();
  eng::Image& art = eng::UIBuilder::CreateImage("Card", t, {0.0f, 10.0f}, {130.0f, 150.0f}, eng::Color::white);
  art.SetRaycastTarget(false);
  item.cardImage = &art;
  eng::Text& level = eng::UIBuilder::CreateText("Level", t, {0.0f, -75.0f}, {140.0f, 36.0f}, "", 26.0f);
  level.SetAlignment(eng::TextAnchor::MiddleCenter);
  level.SetOutlineWidth(2.0f);
  level.SetRaycastTarget(false);
  item.levelText = &level;
  // 12 units larger than the tile both ways, 162 by 202 around 150 by 190, so the tint also shows
  // as a rim around it.
  eng::Image& selected = eng::UIBuilder::CreateImage("Selected", t, {}, {kTileSize.x + 12.0f, kTileSize.y + 12.0f},
                                                     eng::Color(1.0f, 0.85f, 0.2f, 0.45f));
  selected.SetRaycastTarget(false);
  selected.GetGameObject().SetActive(false);
  item.selectedStateObj = selected.GetGameObject();
  eng::Image& out = eng::UIBuilder::CreateImage(UIReplaceCardItem::OutMarkName, t, {}, kTileSize, eng::Color(0.0f, 0.0f, 0.0f, 0.65f));
  out.SetRaycastTarget(false);
  eng::Text& outLabel = eng::UIBuilder::CreateText("Label", out.GetTransform(), {}, kTileSize, "OUT", 40.0f);
  outLabel.SetAlignment(eng::TextAnchor::MiddleCenter);
  outLabel.SetRaycastTarget(false);
  out.GetGameObject().SetActive(false);
  item.colorPalette = eng::Resources::Load<CardColorPalette>(PresentationTables::ResourceName("CardColorPalette"));
}

UIReplaceCardList& List(eng::Transform& parent, const std::string& name, eng::Vector2 at, eng::Vector2 size, int columns,
                        const std::shared_ptr<const eng::Template>& itemTemplate, std::shared_ptr<UIListEvent> event) {
  eng::RectTransform& rect = eng::UIBuilder::CreateRect(name, parent, at, size);
  auto& grid = rect.GetGameObject().AddComponent<eng::GridLayoutGroup>();
  grid.SetCellSize(kTileSize);
  grid.SetSpacing({12.0f, 12.0f});
  grid.SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(columns);
  grid.SetChildAlignment(eng::TextAnchor::UpperCenter);
  UIReplaceCardList& list = rect.GetGameObject().AddComponent<UIReplaceCardList>();
  list.itemTemplate = itemTemplate;
  list.selectEvent = std::move(event);
  return list;
}

}  // namespace

void UIBattleReplaceCardPopup::RegisterTemplate() {
  // The item template is registered first because the popup's builder loads it by name.
  eng::Template::Register(std::string(ItemTemplateName), BuildItem);
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    UIPopupLook::FullScreen(root);
    UIBattleReplaceCardPopup& popup = root.AddComponent<UIBattleReplaceCardPopup>();
    eng::Transform& t = root.GetTransform();
    eng::Image& panel = UIPopupLook::Panel(t, "Panel", {}, {1500.0f, 960.0f});
    eng::Transform& p = panel.GetTransform();
    popup.replaceCountText = UIPopupLook::Label(p, "ReplaceCount", {0.0f, 430.0f}, {600.0f, 60.0f}, 40.0f);
    const auto itemTemplate = eng::Resources::Load<eng::Template>(std::string(ItemTemplateName));
    // Each popup gets its own pair of events. The list raises and the popup subscribes on the same
    // shared object, which is how a pick gets from a list to the popup.
    popup.deckSelectEvent = std::make_shared<UIListEvent>();
    popup.cardListSelectEvent = std::make_shared<UIListEvent>();
    popup.deck = List(p, "Deck", {0.0f, 280.0f}, {1440.0f, 200.0f}, 8, itemTemplate, popup.deckSelectEvent);
    // Eight columns of 150 with seven gaps of 12 take 1284 of the 1440 units of width. Three rows
    // of 190 with two gaps take 594 of the 600 units of height.
    popup.cardList = List(p, "CardList", {0.0f, -160.0f}, {1440.0f, 600.0f}, 8, itemTemplate, popup.cardListSelectEvent);
    const eng::Handle<UIBattleReplaceCardPopup> self(popup);
    UIPopupLook::TextButton(p, "Close", {690.0f, 430.0f}, {90.0f, 80.0f}, "X", UIPopupLook::CancelColor, [self] {
      if (self) self->Close();
    });
  });
}

UIBattleReplaceCardPopup& UIBattleReplaceCardPopup::Show(BattleContext* context) {
  UIPopupManager& popups = UIPopupManager::Require();
  // Registers the built-in layout only when no template loads under that name, so one that is
  // already there is used as it is.
  if (!eng::Resources::Load<eng::Template>(UIPopupManager::TemplatePath(ClassName))) RegisterTemplate();
  UIBattleReplaceCardPopup& popup = popups.Create<UIBattleReplaceCardPopup>();
  // Has to come before Initialize, whose Refresh already reads the battle through this context.
  popup.SetContext(context);
  popup.Initialize();
  return popup;
}

void UIBattleReplaceCardPopup::Initialize() {
  // Dropping the earlier subscriptions first lets Initialize run again on the same popup without
  // handling each pick twice.
  _listeners.Clear();
  if (deckSelectEvent) {
    _listeners.Add(deckSelectEvent->Subscribe([this](UIListItem& item) {
      GuardListener("UIBattleReplaceCardPopup.OnDeckItemSelected", [&] { OnDeckItemSelected(item); });
    }));
  }
  if (cardListSelectEvent) {
    _listeners.Add(cardListSelectEvent->Subscribe([this](UIListItem& item) {
      GuardListener("UIBattleReplaceCardPopup.OnCardListItemSelected", [&] { OnCardListItemSelected(item); });
    }));
  }
  if (UIReplaceCardList* list = cardList.Get()) {
    const eng::Handle<UIBattleReplaceCardPopup> self(*this);
    // Refuses a card that took part in an earlier swap, whether it went out or came in, since
    // Apply records both types. Without a context nothing can be looked up and the selection is
    // let through.
    list->SetSelectValidator([self](UIReplaceCardItem& item) {
      const BattleContext* context = self ? HudWidgets::Resolve(self->_context) : nullptr;
      if (context != nullptr && Contains(context->GetBattle().UseCards(), item.Card().type)) {
        UIAlerter::Show(AlreadyUsedKey);
        return false;
      }
      return true;
    });
  }
  Refresh();
}

void UIBattleReplaceCardPopup::Refresh() {
  BattleContext* context = HudWidgets::Resolve(_context);
  if (context == nullptr) return;
  const Battle& battle = context->GetBattle();
  const int maxReplace = context->Balance().Common().maxReplaceCard;
  if (eng::Text* text = replaceCountText.Get()) {
    // With 3 swaps allowed and 1 made the label reads "2/3": what is left, then the limit.
    text->SetText(std::to_string(maxReplace - battle.ReplaceCardCount()) + "/" + std::to_string(maxReplace));
  }

  ecs::World& world = context->EntityWorld();
  const PlayerComponent player = ECSExtensions::FindPlayer(world, battle.ControlPlayerNo());
  // Stays empty when the player has no entity or no deck buffer; the deck list is then bound to
  // nothing and no collection card is held back.
  std::vector<DeckBufferElement> deckElements;
  if (world.Exists(player.entity) && world.HasBuffer<DeckBufferElement>(player.entity)) {
    for (const DeckBufferElement& element : world.GetBuffer<DeckBufferElement>(player.entity)) deckElements.push_back(element);
  }
  const Session* session = Session::Instance();

  std::vector<Core::Card> deckCards;
  std::vector<int> deckTypes;
  for (const DeckBufferElement& element : deckElements) {
    // Recorded for every entry, spells included, so that the collection below leaves out a card of
    // the deck even where the deck list itself gets the null card.
    deckTypes.push_back(element.type);
    // Spells are never swapped; a hero the player doesn't own has no record to show.
    deckCards.push_back(element.isSpell || session == nullptr ? Core::Card::Null : session->FindCardByType(element.type));
  }
  if (UIReplaceCardList* list = deck.Get()) {
    list->Bind(deckCards, false, [](UIReplaceCardItem& item) { item.SetOut(false); });
  }

  std::vector<Core::Card> collection;
  if (session != nullptr && session->Cards()) {
    // A card already in the deck is replaced by the null card rather than skipped, so the bound
    // list keeps one entry for each owned card, in the session's order.
    for (const Core::Card& card : *session->Cards()) collection.push_back(Contains(deckTypes, card.type) ? Core::Card::Null : card);
  }
  const std::vector<int> used = battle.UseCards();
  if (UIReplaceCardList* list = cardList.Get()) {
    // The callback refers to the local list of used types, so it must not be kept and called after
    // this method returns.
    list->Bind(collection, true, [&used](UIReplaceCardItem& item) { item.SetOut(Contains(used, item.Card().type)); });
  }
}

void UIBattleReplaceCardPopup::OnDeckItemSelected(UIListItem& item) {
  UIReplaceCardList* collection = cardList.Get();
  auto* chosen = dynamic_cast<UIReplaceCardItem*>(&item);
  if (collection == nullptr || chosen == nullptr) return;
  // The deck pick is the card going out. With nothing selected in the collection yet no request is
  // made, and a later pick there starts the swap through OnCardListItemSelected.
  if (UIReplaceCardItem* in = collection->SelectedItem()) ReplaceCard(chosen->Card(), in->Card());
}

void UIBattleReplaceCardPopup::OnCardListItemSelected(UIListItem& item) {
  UIReplaceCardList* deckList = deck.Get();
  auto* chosen = dynamic_cast<UIReplaceCardItem*>(&item);
  if (deckList == nullptr || chosen == nullptr) return;
  // Here the picked card is the one coming in and the deck's selection goes out, so the arguments
  // keep the order out, in.
  if (UIReplaceCardItem* out = deckList->SelectedItem()) ReplaceCard(out->Card(), chosen->Card());
}

void UIBattleReplaceCardPopup::ReplaceCard(const Core::Card& out, const Core::Card& in) {
  BattleContext* context = HudWidgets::Resolve(_context);
  if (context == nullptr) return;
  ecs::World& world = context->EntityWorld();
  const PlayerComponent player = ECSExtensions::FindPlayer(world, context->GetBattle().ControlPlayerNo());
  // Without the controlled player's entity the answer would land on whatever player 0 is.
  if (!world.Exists(player.entity)) return;
  // Carried along to the answer, so the swap is applied to the player who asked, whoever is
  // controlled by then.
  const int playerNo = player.playerNo;
  // One swap at a time: a second choice while the first is asked would swap twice.
  if (_requesting) return;
  // Set only after the early returns above; set sooner, one of them would leave the popup refusing
  // every further choice.
  _requesting = true;
  const eng::Handle<UIBattleReplaceCardPopup> self(*this);
  auto request = GameClient::Instance().ReplaceBattleCard(out.type, in.type);
  // Both cards are captured by value, because the references passed in need not outlive this call
  // and the answer comes later.
  request->OnSuccess(Lifetime(), [self, playerNo, out, in](const auto&) {
    if (self) self->OnReplaceCardSuccess(playerNo, out, in);
    return true;
  });
  // The common handling shows the refusal; the popup stays open for another choice.
  request->OnError(Lifetime(), [self](Protocol::ResponseCode, const Core::ErrorInfo&) {
    if (self) self->_requesting = false;
    return false;
  });
}

void UIBattleReplaceCardPopup::OnReplaceCardSuccess(int playerNo, const Core::Card& out, const Core::Card& in) {
  BattleContext* context = HudWidgets::Resolve(_context);
  // An answer after the battle's end finds no player: nothing is left to swap.
  if (context == nullptr || !Apply(*context, playerNo, out, in)) {
    Close();
    return;
  }
  // Raised once Apply has succeeded, so a listener that reads the battle finds the new card in
  // place.
  context->Events().cardReplaced.Raise({playerNo, out.type, in.type});
  Close();
  UIAlerter::Show(ReplacedKey);
}

bool UIBattleReplaceCardPopup::Apply(BattleContext& context, int playerNo, const Core::Card& out, const Core::Card& in) {
  ecs::World& world = context.EntityWorld();
  const PlayerComponent player = ECSExtensions::FindPlayer(world, playerNo);
  if (!world.Exists(player.entity)) return false;
  Battle& battle = context.GetBattle();
  // This count is also what the replace button checks against maxReplaceCard, so each applied swap
  // uses up one there too.
  battle.IncReplaceCardCount();
  // Both types go on the used list. After card 7 went out for card 9, a 7 shown in the collection
  // carries the OUT mark and the select validator turns it down.
  battle.UseCards().push_back(out.type);
  battle.UseCards().push_back(in.type);
  if (world.HasBuffer<DeckBufferElement>(player.entity)) {
    for (DeckBufferElement& element : world.GetBuffer<DeckBufferElement>(player.entity)) {
      if (element.type != out.type) continue;
      element.type = in.type;
      element.level = in.level;
      break;  // later entries of that type stay
    }
  }
  // The hand and the next card are buffers of their own, so changing the deck alone would leave
  // the old card in them. Each is checked separately, since Rewrite expects its buffer to exist.
  if (world.HasBuffer<CurrentCardBufferElement>(player.entity)) Rewrite<CurrentCardBufferElement>(world, player.entity, out, in);
  if (world.HasBuffer<NextCardBufferElement>(player.entity)) Rewrite<NextCardBufferElement>(world, player.entity, out, in);
  return true;
}
