/*
 * Builds two ready-made widgets for the templates of other popups, a text box and a card grid.
 * Each function creates its objects under the given parent and returns the component the caller
 * works with. Storing a handle to it and filling it is left to the caller.
 */
#include "screens/profile/PlayerLook.h"

#include "app/ui/Palette.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UIBuilder.h"
#include "screens/cards/UICardList.h"

eng::InputField& PlayerLook::TextInput(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                       eng::Vector2 size, const std::string& placeholder, float fontSize) {
  // Leaves 20 units free at each side and 5 above and below: a box of 760 by 100 gets a text area
  // of 720 by 90.
  const eng::Vector2 inner{size.x - 40.0f, size.y - 10.0f};
  eng::Image& field = eng::UIBuilder::CreateImage(name, parent, position, size, Palette::InputField);
  eng::Text& typed = eng::UIBuilder::CreateText("Text", field.GetTransform(), {}, inner, "", fontSize,
                                                Palette::InkOnLight);
  typed.SetAlignment(eng::TextAnchor::MiddleLeft);
  // Off for both texts, so a tap goes to the field image behind them.
  typed.SetRaycastTarget(false);
  eng::Text& hint = eng::UIBuilder::CreateText("Placeholder", field.GetTransform(), {}, inner, placeholder, fontSize,
                                               Palette::Placeholder);
  hint.SetAlignment(eng::TextAnchor::MiddleLeft);
  hint.SetRaycastTarget(false);
  eng::InputField& input = field.GetGameObject().AddComponent<eng::InputField>();
  input.SetTargetGraphic(&field);
  input.SetTextComponent(&typed);
  input.SetPlaceholder(&hint);
  input.SetLineType(eng::InputField::LineType::SingleLine);
  return input;
}

UICardList& PlayerLook::CardGrid(eng::Transform& parent, const std::string& name, eng::Vector2 position,
                                 eng::Vector2 size, int columns) {
  eng::RectTransform& area = eng::UIBuilder::CreateRect(name, parent, position, size);
  auto& grid = area.GetGameObject().AddComponent<eng::GridLayoutGroup>();
  grid.SetCellSize(GridCell);
  grid.SetSpacing({GridSpacing, GridSpacing});
  grid.SetChildAlignment(eng::TextAnchor::UpperCenter);
  grid.SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount);
  // The column count is fixed, so more cards add rows. Four columns need 4 x 200 + 3 x 20 = 860
  // units, and `size` should be at least that wide.
  grid.SetConstraintCount(columns);
  auto& list = area.GetGameObject().AddComponent<UICardList>();
  list.itemTemplate = UICardListItem::DefaultTemplate();
  return list;
}
