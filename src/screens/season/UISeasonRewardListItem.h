/*
 * Declares the list cell for one reward of a season. Bind takes the season, the row's category and
 * a level's reward data, and the accessors give these back; Refresh and OnClick override the base
 * item's hooks for drawing and tapping. The handles are public, so code outside the class can
 * connect the cell's parts to it.
 */
#pragma once

#include <memory>
#include <string_view>

#include "app/resources/ResourceLoader.h"
#include "app/widgets/UIListItem.h"
#include "foundation/balance/SeasonBalanceData.h"
#include "foundation/core/SeasonRewardRecord.h"
#include "foundation/presentation/RewardColorPalette.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One level's reward on the free or the premium row: locked, claimable or received. A tap claims
// it once the season's trophies reach it.
class UISeasonRewardListItem : public UIListItem {
 public:
  static constexpr std::string_view TemplateName = "UI/UISeasonRewardListItem";

  eng::Handle<eng::Gradient> bgImage;
  eng::Handle<eng::Image> rewardImage;
  eng::Handle<eng::Image> cardImage;
  eng::Handle<eng::Text> rewardAmount;
  eng::Handle<eng::GameObject> receivedStateObj;
  eng::Handle<eng::GameObject> unlockedStateObj;
  eng::Handle<eng::GameObject> lockedStateObj;
  // Shared and read-only: several items can hold one palette, which lives as long as a holder
  // remains.
  std::shared_ptr<const RewardColorPalette> colorPalette;

  void Bind(int season, SeasonRewardCategory category, const SeasonRewardData& data);
  void Refresh() override;

  int Season() const { return _season; }
  SeasonRewardCategory Category() const { return _category; }
  // Refers to the item's own member, so it must not outlive the item.
  const SeasonRewardData& Data() const { return _rewardData; }
  // The reward of the item's row.
  const Core::GameResource& Reward() const;

  static std::shared_ptr<const eng::Template> Template();

 protected:
  void OnClick() override;
  // Deliberately empty: a selection in the list changes nothing here.
  void OnSelected(UIListItem& /*selected*/) override {}

 private:
  int _season = 0;
  SeasonRewardCategory _category = SeasonRewardCategory::Free;
  SeasonRewardData _rewardData;
  ResourceLoader::RequestPtr _imageRequest;
};
