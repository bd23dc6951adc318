#pragma once

#include "foundation/balance/SeasonBalanceData.h"
#include "foundation/core/SeasonRecord.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Subscription.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/season/UISeasonRewardList.h"
#include "screens/season/UISeasonRewardTrophyGaugeList.h"

// The main view's season panel: the player's season standing, the free and premium reward rows
// over the trophy gauges with the player's marker, and the pass button. Filled by Refresh, on
// the season record and pass events while enabled; the season's end time ticks once a second.
class UISeasonInfo : public eng::Component {
 public:
  static constexpr float LpGaugeSeconds = 0.2f;

  eng::Handle<eng::Text> battlePassActivateText;
  eng::Handle<eng::Text> battlePassRewardsReceivedText;
  eng::Handle<eng::Text> endTimeText;
  eng::Handle<eng::Text> trophyText;
  eng::Handle<eng::Text> tierText;
  eng::Handle<eng::Text> statsText;
  eng::Handle<eng::Text> rankText;
  eng::Handle<eng::Text> lpText;
  eng::Handle<eng::Image> tierIcon;
  eng::Handle<eng::Image> lpGauge;
  eng::Handle<eng::RectTransform> myTrophyObj;
  eng::Handle<UISeasonRewardList> freeRewardList;
  eng::Handle<UISeasonRewardList> premiumRewardList;
  eng::Handle<UISeasonRewardTrophyGaugeList> trophyGaugeList;
  eng::Handle<eng::ScrollRect> rewardListScroll;
  // The rows under the header, shown while the player has them open, and the button that
  // opens and closes them.
  eng::Handle<eng::GameObject> track;
  eng::Handle<eng::Image> trackToggle;

  void Refresh();
  void UpdateRemainedTime();
  void OnClickActivateBattlePass();
  // Opens or closes the reward track under the header; closed when built.
  void ShowTrack(bool shown);
  bool TrackShown() const;

  // The level the track scrolls to: the first one with something left to claim, else the last
  // one reached.
  static int FocusLevel(const SeasonData& data, const Core::SeasonRecord& record);
  // The level the marker routine last scrolled to; 0 before it ran.
  int FocusedLevel() const { return _focusedLevel; }

  // Builds the panel under parent (the main view), enabled.
  static UISeasonInfo& Create(eng::Transform& parent);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Routine CoTrophyMarker(SeasonData data, Core::SeasonRecord record);
  eng::Routine CoFocus(int level);
  void PlaceMarker(const SeasonData& data, const Core::SeasonRecord& record);
  void OnBattlePassActivated() { Refresh(); }
  void OnSeasonRecordChanged(const Core::SeasonRecord& /*record*/) { Refresh(); }

  eng::Subscription _updateRemainTime;
  EventSubscriptions _listeners;
  eng::Coroutine _coMarker;
  eng::Coroutine _coFocus;
  int _focusedLevel = 0;
};
