/*
 * Callers open the popup through Show; RegisterTemplate supplies the layout and fills the public
 * handles, and Initialize writes the card's values through them.
 */
#pragma once

#include <memory>
#include <string_view>

#include "app/resources/UISkeletonCardImage.h"
#include "app/ui/UIPopup.h"
#include "foundation/core/Card.h"
#include "foundation/presentation/CardColorPalette.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"

// A card's level, attack and HP before and after the upgrade it has just had.
class UIHeroLevelUpPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIHeroLevelUpPopup";
  static constexpr std::string_view Sound = "card-level-up";

  eng::Handle<UISkeletonCardImage> cardImage;
  eng::Handle<eng::Text> tierText;
  eng::Handle<eng::Text> nameText;
  eng::Handle<eng::Text> levelText;
  eng::Handle<eng::GameObject> levelRoot;
  eng::Handle<eng::Text> beforeLevelText;
  eng::Handle<eng::Text> afterLevelText;
  eng::Handle<eng::GameObject> attackRoot;
  eng::Handle<eng::Text> beforeAttackText;
  eng::Handle<eng::Text> afterAttackText;
  eng::Handle<eng::GameObject> hpRoot;
  eng::Handle<eng::Text> beforeHpText;
  eng::Handle<eng::Text> afterHpText;
  // May be null; the tier text then takes its colour from default palette data.
  std::shared_ptr<const CardColorPalette> colorPalette;

  static UIHeroLevelUpPopup& Show(const Core::Card& card);
  // Expects the card after its upgrade. Calling it again replaces the shown values and restarts
  // the opening.
  void Initialize(const Core::Card& card);
  const Core::Card& Card() const { return _card; }
  // The running opening sequence's id; 0 once it has ended.
  int SequenceId() const { return _sequenceId; }

  static void RegisterTemplate();

 private:
  // A copy, so the popup does not depend on the caller's card.
  Core::Card _card;
  int _sequenceId = 0;
};
