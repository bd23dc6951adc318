#pragma once

#include <memory>
#include <optional>

#include "app/views/View.h"
#include "app/widgets/TabVariable.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Subscription.h"
#include "platform/ui/Text.h"
#include "protocol.pb.h"
#include "screens/rank/UIRankList.h"

// The rank screen: a tab for the ranked ranking and one for the cooperative one, each showing one
// page of the server's list, and the player's own standing in the season.
class RankView : public View {
 public:
  static constexpr int DualTab = 0;
  static constexpr int CoopTab = 1;

  // The selected tab; the tab buttons set it, always notifying.
  std::shared_ptr<TabVariable> rankType = std::make_shared<TabVariable>(DualTab);
  eng::Handle<UIRankList> dualRankList;
  eng::Handle<UIRankList> coopRankList;
  eng::Handle<eng::Text> tierText;
  eng::Handle<eng::Text> rankText;
  eng::Handle<eng::Text> lpText;
  eng::Handle<eng::Text> percentileText;
  eng::Handle<eng::Text> winRateText;
  eng::Handle<eng::Text> statText;

  ViewType Type() const override { return ViewType::Rank; }
  // Redraws from the last answer; nothing before the first one.
  void Refresh() override;
  void OnInitialize() override;
  void OnCleanUp() override;
  void OnShow() override;

  // The last answer, of whichever tab asked for it.
  const std::optional<Protocol::GetRankListRes>& LastResponse() const { return _lastRes; }

  // Builds the view under parent (the views' canvas), inactive until initialized.
  static RankView& Create(eng::Transform& parent);

 private:
  void OnRankTabChanged(int value);

  std::optional<Protocol::GetRankListRes> _lastRes;
  eng::Subscription _tabListener;
};
