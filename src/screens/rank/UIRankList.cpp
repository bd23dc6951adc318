/*
 * Turns one server page into ranked rows and adds them to the list one at a time. Bind works out
 * all sources first and hands them to a coroutine that owns its vector, so the response need not
 * outlive the call. One fill runs at a time, and the spinner is on from its first row until its
 * last.
 */
#include "screens/rank/UIRankList.h"

#include <algorithm>
#include <utility>

#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"

std::vector<UIRankListItem::Source> UIRankList::Sources(const Protocol::GetRankListRes& response) {
  std::vector<UIRankListItem::Source> sources;
  sources.reserve(static_cast<std::size_t>(response.ranks_size()));
  for (const Protocol::RankInfo& info : response.ranks()) {
    sources.push_back({response.type(), info.userid(), info.name(), info.avatar(), 0, info.tier(), info.lp(),
                       info.win(), info.lose(), info.wave(), info.playtime()});
  }
  // Stable, so players with equal points stay in the order the server sent them.
  std::stable_sort(sources.begin(), sources.end(),
                   [](const UIRankListItem::Source& a, const UIRankListItem::Source& b) { return a.lp > b.lp; });

  // Competition ranking: 900, 800, 800, 700 from the top are 1, 2, 2, 4.
  int ties = 0;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (i == 0) {
      sources[i].rank = response.startrank() + 1;
    } else if (sources[i].lp == sources[i - 1].lp) {
      sources[i].rank = sources[i - 1].rank;
      ++ties;
    } else {
      // ties counts the rows that repeated the previous rank. In 900, 800, 800, 700 it is 1 on
      // reaching 700, so the rank is 2 + 1 + 1 = 4.
      sources[i].rank = sources[i - 1].rank + ties + 1;
      ties = 0;
    }
  }
  return sources;
}

void UIRankList::Bind(const Protocol::GetRankListRes& response) {
  // A hidden list is filled when its tab is chosen again, from a fresh answer.
  if (!IsActiveAndEnabled()) return;
  Clear();
  // Without this the earlier fill would go on adding its old rows to the cleared list.
  if (_coLazy.IsRunning()) StopCoroutine(_coLazy);
  _coLazy = {};
  _coLazy = StartCoroutine(CoLazy(Sources(response)));
}

eng::Routine UIRankList::CoLazy(std::vector<UIRankListItem::Source> sources) {
  SetSpinner(true);
  for (const UIRankListItem::Source& source : sources) {
    UIRankListItem& item = CreateItem();
    item.Bind(source);
    if (eng::CanvasGroup* group = item.FadeGroup()) {
      // A recycled row may still be fading in from an earlier page.
      eng::Tweens::Kill(*group);
      group->SetAlpha(0.0f);
      eng::Tweens::Fade(*group, 1.0f, FadeSeconds).SetUnscaledTime();
    }
    co_await eng::WaitForSecondsRealtime(LazyStep);
  }
  SetSpinner(false);
}

void UIRankList::SetSpinner(bool shown) {
  if (UIScopeLoading* scope = loading.Get()) {
    if (eng::GameObject* spinner = scope->spinner.Get()) spinner->SetActive(shown);
  }
}
