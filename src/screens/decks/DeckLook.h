#pragma once

#include <memory>
#include <string>

#include "app/widgets/TabVariable.h"
#include "app/widgets/UITab.h"
#include "foundation/events/EventClasses.h"
#include "platform/math/Vector2.h"
#include "screens/cards/UICardInfo.h"
#include "screens/cards/UICardList.h"

// The card rows and grids that the card and deck screens' templates are built from.
class DeckLook {
 public:
  static constexpr float TileWidth = 200.0f;
  static constexpr float TileHeight = 260.0f;
  static constexpr float Spacing = 12.0f;
  static constexpr int DeckColumns = 8;
  // The line an empty list shows in its place: room for two lines of its text.
  static constexpr float EmptyLineHeight = 80.0f;

  // One row of deck tiles (Single selection) raising `selected`.
  static UICardList& DeckRow(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                             std::shared_ptr<UICardListEvent> selected, float scale = 1.0f);
  // A grid of `columns` tiles that grows downwards from the top of its parent's layout; for a
  // scrolling column (ScrollArea below). With no column count (0), as many columns as its width
  // holds, centred. With an empty text, a line saying it takes the grid's
  // place while the list has no card.
  static UICardList& Grid(eng::Transform& parent, const std::string& name, int columns, UICardList::Selection selection,
                          std::shared_ptr<UICardListEvent> selected, std::shared_ptr<UICardListEvent> deselected = nullptr,
                          const std::string& emptyText = {});
  // A clipped, vertically scrolling column; grids and headers go under the content it returns.
  static eng::RectTransform& ScrollArea(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                        eng::Vector2 size);
  // A caption inside a scrolling column.
  static eng::Text& Header(eng::Transform& content, const std::string& name, const std::string& text, float width);
  // One tab per deck slot, numbered from 1 as the server counts slots, side by side from
  // `position` (the first tab's centre); a tap shows that slot through `slot`.
  static UITab& SlotTabs(eng::Transform& parent, const std::string& name, eng::Vector2 position, int slots,
                         std::shared_ptr<TabVariable> slot);
  // A lone tile that is not part of a list: its taps and drags go to its drag area.
  static UICardInfo& Tile(eng::Transform& parent, const std::string& name, eng::Vector2 position);
};
