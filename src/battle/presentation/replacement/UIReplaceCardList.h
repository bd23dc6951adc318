#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/widgets/UIListItem.h"
#include "app/widgets/UIListT.h"
#include "foundation/core/Card.h"
#include "foundation/presentation/CardColorPalette.h"
#include "platform/engine/Handle.h"

namespace eng {
class GameObject;
class Gradient;
class Image;
class Text;
}  // namespace eng

class UIReplaceCardList;

// One card tile of the replacement popup: picture, level, the tier's colours, and the "out" mark
// of a card already swapped in this battle.
class UIReplaceCardItem : public UIListItem {
 public:
  static constexpr const char* OutMarkName = "out";

  eng::Handle<eng::Image> cardImage;
  eng::Handle<eng::Gradient> bgImage;
  eng::Handle<eng::Text> levelText;
  eng::Handle<eng::GameObject> selectedStateObj;
  std::shared_ptr<const CardColorPalette> colorPalette;

  const Core::Card& Card() const { return _card; }
  void Bind(const Core::Card& card);
  void Refresh() override;
  // The tile's "out" mark, shown or hidden.
  void SetOut(bool out);
  bool IsSelected() const { return _selected; }

  void OnPointerClick(eng::PointerEventData& data) override;

 protected:
  void OnSelected(UIListItem& selected) override;

 private:
  Core::Card _card;
  bool _selected = false;
};

// The card tiles of the replacement popup: one per card (null cards skipped), highest tier and
// level first when sorted, and a validator that may refuse a tap.
class UIReplaceCardList : public UIListT<UIReplaceCardItem> {
 public:
  using Validator = std::function<bool(UIReplaceCardItem&)>;
  using ItemAction = std::function<void(UIReplaceCardItem&)>;

  void SetSelectValidator(Validator validator) { _validator = std::move(validator); }
  // Whether a tap may select the item.
  bool Accepts(UIReplaceCardItem& item) const { return !_validator || _validator(item); }

  // Replaces the items with one per card that is not Core::Card::Null, in order, sorted when
  // `descend`; `callback` runs on each bound item.
  void Bind(const std::vector<Core::Card>& cards, bool descend, const ItemAction& callback = nullptr);
  // Tier, then level, highest first.
  static bool Before(const Core::Card& a, const Core::Card& b);

 private:
  Validator _validator;
};
