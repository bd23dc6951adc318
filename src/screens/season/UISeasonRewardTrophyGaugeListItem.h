#pragma once

#include <memory>
#include <string_view>

#include "app/widgets/UIListItem.h"
#include "foundation/balance/SeasonBalanceData.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One level's stretch of the trophy gauge under the reward rows: full once the level's trophies
// are reached, labelled with the trophies that complete it.
class UISeasonRewardTrophyGaugeListItem : public UIListItem {
 public:
  static constexpr std::string_view TemplateName = "UI/UISeasonRewardTrophyGaugeListItem";

  eng::Handle<eng::Image> gaugeImage;
  eng::Handle<eng::Text> gaugeText;

  void Bind(int season, const SeasonRewardData& data);
  void Refresh() override;

  float Gauge() const;
  const SeasonRewardData& Data() const { return _data; }

  static std::shared_ptr<const eng::Template> Template();

 private:
  int _season = 0;
  SeasonRewardData _data;
};
