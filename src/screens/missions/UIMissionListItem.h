#pragma once

#include <memory>
#include <string_view>

#include "app/widgets/UIListItem.h"
#include "foundation/balance/MissionBalanceData.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/results/UIRewardList.h"

// One mission: what to do, the progress against its target, its rewards, and whether it can be
// claimed or was claimed. A tap claims it. Progress is that of the last bind or refresh.
class UIMissionListItem : public UIListItem {
 public:
  static constexpr std::string_view TemplateName = "UI/UIMissionListItem";

  eng::Handle<eng::Text> descText;
  eng::Handle<eng::Text> progressText;
  eng::Handle<eng::Image> progressGauge;
  eng::Handle<UIRewardList> rewardList;
  eng::Handle<eng::GameObject> completableStateObj;
  eng::Handle<eng::GameObject> completedStateObj;

  void Bind(const MissionData& mission);
  const MissionData& Source() const { return _source; }
  bool Completable() const { return _completable; }

  void Refresh() override;

  static std::shared_ptr<const eng::Template> Template();

 protected:
  void OnClick() override;
  void OnSelected(UIListItem& /*selected*/) override {}

 private:
  MissionData _source;
  bool _completable = false;
};
