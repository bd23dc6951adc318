/*
 * Draws one level's part of a season's trophy track and builds the template for it. Bind stores
 * the season and the level's data, then calls Refresh, which reads the step size from the balance
 * data and the trophies from the session, and sets the bar and its label. Refresh can run again at
 * a later time, since it works from the stored values.
 */
#include "screens/season/UISeasonRewardTrophyGaugeListItem.h"

#include <algorithm>

#include "foundation/balance/BalanceDataManager.h"
#include "net/Session.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIBuilder.h"
#include "screens/mail/ScrollColumn.h"
#include "screens/season/SeasonLook.h"

void UISeasonRewardTrophyGaugeListItem::Bind(int season, const SeasonRewardData& data) {
  _season = season;
  _data = data;
  Refresh();
}

float UISeasonRewardTrophyGaugeListItem::Gauge() const {
  const eng::Image* image = gaugeImage.Get();
  return image != nullptr ? image->FillAmount() : 0.0f;
}

void UISeasonRewardTrophyGaugeListItem::Refresh() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const Session* session = Session::Instance();
  // A missing manager or session counts as 0, so Refresh still draws something.
  const int step = balance != nullptr ? balance->Season()->GetData(_season).reqTrophyForLevelUp : 0;
  const int trophy = session != nullptr ? session->FindSeasonRecord(_season).trophy : 0;
  // Trophies gained since this level began. With a step of 100, level 3 begins at 200, so 250
  // trophies give 50, a fill of 0.5 and the label "300". At 199 the progress is -1, and both bar
  // and label stay empty.
  const int progress = trophy - step * (_data.level - 1);

  float fill = 0.0f;
  std::string text;
  // A step of 0 in the balance data would divide by zero: such a track shows empty gauges.
  if (progress >= 0 && step > 0) {
    // The cap keeps later progress from overfilling: 140 of 100 still gives 1. The cast avoids an
    // integer division.
    fill = static_cast<float>(std::min(step, progress)) / static_cast<float>(step);
    text = eng::NetFormat::Format("{0:N0}", step * _data.level);
  }
  if (eng::Image* image = gaugeImage.Get()) image->SetFillAmount(fill);
  if (eng::Text* label = gaugeText.Get()) label->SetText(text);
}

namespace {

void Build(eng::GameObject& root) {
  ScrollColumn::ItemRoot(root, SeasonLook::GaugeSize);
  auto& item = root.AddComponent<UISeasonRewardTrophyGaugeListItem>();
  // The bar along the top, its trophies under the level's end, where they are complete.
  constexpr float BarHeight = 22.0f;
  eng::Image& back = eng::UIBuilder::CreateImage("GaugeBack", root.GetTransform(), {}, {}, SeasonLook::GaugeBackColor);
  back.Rect().Set({0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -4.0f}, {0.0f, BarHeight});
  back.SetRaycastTarget(false);
  eng::Image& gauge = eng::UIBuilder::CreateImage("Gauge", back.GetTransform(), {}, {}, SeasonLook::GaugeColor);
  gauge.Rect().Stretch();
  gauge.SetType(eng::Image::Type::Filled);
  gauge.SetRaycastTarget(false);
  item.gaugeImage = gauge;
  eng::Text& label = eng::UIBuilder::CreateText("GaugeText", root.GetTransform(), {}, {}, "", Palette::SmallFont);
  // Centred on the item's right edge, so half of its 140 width reaches past the item.
  label.Rect().Set({1.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {}, {140.0f, SeasonLook::GaugeSize.y - BarHeight - 6.0f});
  item.gaugeText = label;
}

}  // namespace

std::shared_ptr<const eng::Template> UISeasonRewardTrophyGaugeListItem::Template() {
  // Made on the first call and shared by later ones.
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), &Build);
  return made;
}
