/*
 * Builds the widgets that deck screens are put together from: slot tabs, card rows and grids, a
 * scrolling column with headers, and single tiles. The builders create their objects under the
 * given parent and return the component the caller goes on to use. Lists are wired in one helper,
 * because a list must have its events set before it wakes. Headers and grids are sized for a
 * layout group such as the scroll area's column, whose height follows its children.
 */
#include "screens/decks/DeckLook.h"

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "app/widgets/UITabItem.h"
#include "app/widgets/UITapFeedback.h"
#include "foundation/presentation/PresentationTables.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIBuilder.h"
#include "screens/cards/CardTileLook.h"
#include "app/widgets/UIFitInParent.h"

namespace {

UICardList& AddList(eng::GameObject& object, UICardList::Selection selection, std::shared_ptr<UICardListEvent> selected,
                    std::shared_ptr<UICardListEvent> deselected) {
  // The list hears its shared events from waking on, so it wakes once they are set.
  const bool wasActive = object.ActiveSelf();
  object.SetActive(false);
  auto& list = object.AddComponent<UICardList>();
  list.itemTemplate = UICardListItem::DefaultTemplate();
  list.selection = selection;
  // Only Multi lists let a second tap take a card out again; in a Single list it leaves the card
  // selected.
  list.deselectable = selection == UICardList::Selection::Multi;
  list.onSelected = std::move(selected);
  list.onDeselected = std::move(deselected);
  // Puts back the earlier state instead of forcing it on, so a list built on an inactive object
  // stays asleep.
  object.SetActive(wasActive);
  return list;
}

constexpr eng::Vector2 SlotTabSize{110.0f, 56.0f};
constexpr eng::Color EmptyLineColor = Palette::Caption;
constexpr eng::Color SlotOnColor = Palette::Action;
constexpr eng::Color SlotOffColor = Palette::TabOff;

}  // namespace

// Slots are numbered from 1, and the number is also the tab's type and label. The first tab sits
// at the row's own position and the others run to its right: slot 2 at 110 plus Spacing, slot 3 at
// twice that. Zero slots give an empty row.
UITab& DeckLook::SlotTabs(eng::Transform& parent, const std::string& name, eng::Vector2 position, int slots,
                          std::shared_ptr<TabVariable> slot) {
  eng::RectTransform& row = eng::UIBuilder::CreateRect(name, parent, position, SlotTabSize);
  for (int number = 1; number <= slots; ++number) {
    const eng::Vector2 at{static_cast<float>(number - 1) * (SlotTabSize.x + Spacing), 0.0f};
    // The tab's clear face takes the tap, whichever of its two looks shows.
    eng::Image& tab = eng::UIBuilder::CreateImage("Slot" + std::to_string(number), row.GetTransform(), at, SlotTabSize,
                                                  eng::Color::clear);
    eng::Image& on = UIPopupLook::Panel(tab.GetTransform(), "On", {}, SlotTabSize, SlotOnColor);
    on.SetRaycastTarget(false);
    eng::Image& off = UIPopupLook::Panel(tab.GetTransform(), "Off", {}, SlotTabSize, SlotOffColor);
    off.SetRaycastTarget(false);
    UIPopupLook::Label(tab.GetTransform(), "Label", {}, SlotTabSize, 34.0f).SetText(std::to_string(number));
    auto& item = tab.GetGameObject().AddComponent<UITabItem>();
    item.type = number;
    item.onObj = &on.GetGameObject();
    item.offObj = &off.GetGameObject();
    UITapFeedback::Place(tab.GetGameObject());
  }
  auto& tabs = row.GetGameObject().AddComponent<UITab>();
  tabs.tab = std::move(slot);
  tabs.Initialize();
  return tabs;
}

UICardList& DeckLook::DeckRow(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                              std::shared_ptr<UICardListEvent> selected, float scale) {
  // There is one gap fewer than there are tiles: five columns would need four gaps.
  const float width = DeckColumns * TileWidth + (DeckColumns - 1) * Spacing;
  eng::RectTransform& rect = eng::UIBuilder::CreateRect(name, parent, position, {width, TileHeight});
  rect.GetTransform().SetLocalScale({scale, scale, 1.0f});
  // A narrow screen shrinks the row rather than cutting it.
  rect.GetGameObject().AddComponent<UIFitInParent>().maxScale = scale;
  auto& grid = rect.GetGameObject().AddComponent<eng::GridLayoutGroup>();
  grid.SetCellSize({TileWidth, TileHeight});
  grid.SetSpacing({Spacing, Spacing});
  grid.SetConstraint(eng::GridLayoutGroup::Constraint::FixedRowCount);
  grid.SetConstraintCount(1);
  grid.SetChildAlignment(eng::TextAnchor::MiddleLeft);
  // With no deselect event given, deselection in this row is silent; the list checks for the event
  // before raising it.
  return AddList(rect.GetGameObject(), UICardList::Selection::Single, std::move(selected), nullptr);
}

UICardList& DeckLook::Grid(eng::Transform& parent, const std::string& name, int columns, UICardList::Selection selection,
                           std::shared_ptr<UICardListEvent> selected, std::shared_ptr<UICardListEvent> deselected,
                           const std::string& emptyText) {
  // Zero or negative columns mean as many as the parent's width allows. With 4 columns the width
  // is 4 tiles and 3 gaps.
  const bool flexible = columns <= 0;
  const float width = flexible ? TileWidth : columns * TileWidth + (columns - 1) * Spacing;
  eng::RectTransform& rect = eng::UIBuilder::CreateRect(name, parent, {}, {width, TileHeight});
  auto& grid = rect.GetGameObject().AddComponent<eng::GridLayoutGroup>();
  grid.SetCellSize({TileWidth, TileHeight});
  grid.SetSpacing({Spacing, Spacing});
  if (flexible) {
    grid.SetConstraint(eng::GridLayoutGroup::Constraint::Flexible);
    grid.SetChildAlignment(eng::TextAnchor::UpperCenter);
  } else {
    grid.SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(columns);
    grid.SetChildAlignment(eng::TextAnchor::UpperLeft);
  }
  // The height starts at one tile and then follows the rows the cards need.
  rect.GetGameObject().AddComponent<eng::ContentSizeFitter>().SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
  UICardList& list = AddList(rect.GetGameObject(), selection, std::move(selected), std::move(deselected));
  // Also needed when only an empty text is given: the list looks this element up on its own object
  // to leave the parent's layout while the line is shown.
  if (flexible || !emptyText.empty()) {
    auto& element = rect.GetGameObject().AddComponent<eng::LayoutElement>();
    // A flexible grid asks for one column's width and takes what its parent gives.
    if (flexible) {
      element.SetMinSize(eng::RectTransform::Axis::Horizontal, TileWidth);
      element.SetPreferredSize(eng::RectTransform::Axis::Horizontal, TileWidth);
    }
  }
  if (!emptyText.empty()) {
    // The line is a sibling of the grid, not a child, so the grid does not lay it out as a tile
    // and it can take the grid's place in the parent.
    eng::Text& line = UIPopupLook::Label(parent, name + "Empty", {}, {width, EmptyLineHeight}, 28.0f, EmptyLineColor);
    line.SetRaycastTarget(false);
    line.SetText(emptyText);
    auto& layout = line.GetGameObject().AddComponent<eng::LayoutElement>();
    layout.SetPreferredSize(eng::RectTransform::Axis::Horizontal, width);
    layout.SetPreferredSize(eng::RectTransform::Axis::Vertical, EmptyLineHeight);
    // The line is handed over after the list exists, so the list first shows or hides it on its
    // next Bind, Add or Clear.
    list.emptyStateObj = line.GetGameObject();
  }
  return list;
}

eng::RectTransform& DeckLook::ScrollArea(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                         eng::Vector2 size) {
  eng::Image& view = eng::UIBuilder::CreateImage(name, parent, position, size, Palette::Inset);
  view.GetGameObject().AddComponent<eng::RectMask>();
  eng::RectTransform& content = eng::UIBuilder::CreateRect("Content", view.GetTransform());
  // Stretched across the view's width and held at its top edge, so the content grows downwards as
  // the fitter raises its height.
  content.Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {}, {0.0f, 0.0f});
  auto& column = content.GetGameObject().AddComponent<eng::VerticalLayoutGroup>();
  column.SetSpacing(Spacing);
  column.SetPadding({Spacing, Spacing, Spacing, Spacing});
  column.SetChildAlignment(eng::TextAnchor::UpperCenter);
  column.SetChildForceExpandWidth(false);
  column.SetChildForceExpandHeight(false);
  content.GetGameObject().AddComponent<eng::ContentSizeFitter>().SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
  auto& scroll = view.GetGameObject().AddComponent<eng::ScrollRect>();
  scroll.SetContent(&content);
  scroll.SetHorizontal(false);
  // The content is returned, not the view, so what callers add to it is stacked in the column and
  // clipped by the view's mask.
  return content;
}

eng::Text& DeckLook::Header(eng::Transform& content, const std::string& name, const std::string& text, float width) {
  eng::Text& label = UIPopupLook::Label(content, name, {}, {width, 56.0f}, 34.0f, UIPopupLook::TitleColor);
  label.SetRaycastTarget(false);
  label.SetText(text);
  // The layout element states the size for the column that arranges the label, which does not have
  // to go by the label's rectangle.
  auto& layout = label.GetGameObject().AddComponent<eng::LayoutElement>();
  layout.SetPreferredSize(eng::RectTransform::Axis::Horizontal, width);
  layout.SetPreferredSize(eng::RectTransform::Axis::Vertical, 56.0f);
  return label;
}

// A single tile outside any list: it uses UICardInfo instead of the list item, so it has no
// selected marker, null state or badge. The graphic, gradient, palette and face are set up as in
// the list's built-in tile.
UICardInfo& DeckLook::Tile(eng::Transform& parent, const std::string& name, eng::Vector2 position) {
  eng::RectTransform& rect = eng::UIBuilder::CreateRect(name, parent, position, CardTileLook::Size);
  eng::GameObject& root = rect.GetGameObject();
  // The tile's own graphic takes the taps and drags.
  root.AddComponent<eng::Image>().SetSprite(UIPopupLook::PanelSprite());
  auto& tile = root.AddComponent<UICardInfo>();
  tile.bgImage = root.AddComponent<eng::Gradient>();
  tile.colorPalette = eng::Resources::Load<CardColorPalette>(PresentationTables::ResourceName("CardColorPalette"));
  CardTileLook::Face(rect.GetTransform(), tile);
  return tile;
}
