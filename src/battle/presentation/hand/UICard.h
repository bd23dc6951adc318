#pragma once

#include <memory>
#include <vector>

#include "battle/simulation/ObservableValue.h"
#include "foundation/BattleCard.h"
#include "foundation/balance/CardData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/math/Vector3.h"
#include "platform/ui/EventHandlers.h"

namespace eng {
class GameObject;
class Gradient;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace eng

class Battle;
class CardColorPalette;
class UICardSlot;
class UIIconList;
class UISkeletonCardImage;

// One card of the hand: its art, cost, level, attributes, spell stack and frame, and a gauge of how
// far the player's energy covers its cost. A tap on a card in a hand slot announces cardClicked.
class UICard : public eng::Component, public eng::IPointerClickHandler {
 public:
  static constexpr float SlideDuration = 0.5f;
  static constexpr float GaugeSmoothTime = 0.1f;
  // How long a replace effect stays before it goes back to its pool.
  static constexpr float ReplaceFxDuration = 3.0f;

  eng::Handle<eng::RectTransform> root;
  eng::Handle<UISkeletonCardImage> cardImage;
  eng::Handle<eng::Image> gaugeImage;
  eng::Handle<eng::Gradient> bgImage;
  eng::Handle<eng::GameObject> levelRootObj;
  eng::Handle<eng::Text> levelText;
  eng::Handle<eng::Text> costText;
  eng::Handle<eng::GameObject> costRootObj;
  eng::Handle<eng::GameObject> spellStateObj;
  eng::Handle<UIIconList> attrIconList;
  std::shared_ptr<const CardColorPalette> colorPalette;
  std::vector<eng::Handle<eng::GameObject>> spellStacks;
  eng::Handle<eng::Image> frameImage;
  std::shared_ptr<eng::Sprite> heroFrameSprite;
  std::shared_ptr<eng::Sprite> spellFrameSprite;
  eng::Handle<eng::GameObject> tutorialGuide;

  int Id() const { return _card.id; }
  int Cost() const { return _cardData.cost; }
  const BattleCard& GetCard() const { return _card; }
  const CardData& GetCardData() const { return _cardData; }
  UICardSlot* Slot() const { return _slot.Get(); }
  // The frame effect's wrapper; null when the card has none.
  eng::GameObject* FrameFx() const { return _frameFx.Get(); }

  // Shows `card`, whose energy is read from `battle`.
  void Refresh(const BattleCard& card, Battle& battle);
  // The same battle as before: a merge's raised stack.
  void Refresh(const BattleCard& card);
  void Link(UICardSlot& slot);
  void Unlink() { _slot.Reset(); }
  // Puts the card at `from` and moves it to its slot after `delay` seconds.
  void Slide(float delay, eng::Vector3 from, bool punchScale);
  // Shows the card that took this one's place, with the replace effect of its tier.
  void Replace(const BattleCard& card);

  void OnPointerClick(eng::PointerEventData& data) override;

 protected:
  void Update() override;
  // A card going back to the pool stops every move of its own, so that none of them lands on the
  // card after it was handed out again.
  void OnDisable() override;

 private:
  void RenewFrameFx();
  float TargetFill() const;

  ObservableValue<int>* _energy = nullptr;
  Battle* _battle = nullptr;
  eng::Handle<UICardSlot> _slot;
  BattleCard _card;
  CardData _cardData;
  float _gaugeVel = 0.0f;
  eng::Handle<eng::GameObject> _frameFx;
};
