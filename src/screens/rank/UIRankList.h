#pragma once

#include <vector>

#include "app/ui/UIScopeLoading.h"
#include "app/widgets/UIListT.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "protocol.pb.h"
#include "screens/rank/UIRankListItem.h"

// One page of a ranking, highest points first. Players with equal points share a rank and the
// next one skips the shared places; rows appear one after another with a fade.
class UIRankList : public UIListT<UIRankListItem> {
 public:
  static constexpr float FadeSeconds = 0.5f;
  // Real time, so a page fills also while the game's time scale is 0.
  static constexpr double LazyStep = 0.1;

  // Its spinner shows while rows are still being added (optional).
  eng::Handle<UIScopeLoading> loading;

  // Replaces the rows. A list that is not active in the scene keeps the rows it has.
  void Bind(const Protocol::GetRankListRes& response);
  bool IsFilling() const { return _coLazy.IsRunning(); }

  // The rows of a response in the order shown, with their ranks.
  static std::vector<UIRankListItem::Source> Sources(const Protocol::GetRankListRes& response);

 private:
  eng::Routine CoLazy(std::vector<UIRankListItem::Source> sources);
  void SetSpinner(bool shown);

  eng::Coroutine _coLazy;
};
