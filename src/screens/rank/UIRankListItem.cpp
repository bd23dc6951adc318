#include "screens/rank/UIRankListItem.h"

#include <algorithm>

#include "app/ui/Palette.h"
#include "app/ui/ScreenLinks.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIPopupLook.h"
#include "app/widgets/UIFitText.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "net/Session.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UIBuilder.h"
#include "screens/mail/ScrollColumn.h"

void UIRankListItem::Bind(const Source& source) {
  _source = source;
  Refresh();
}

void UIRankListItem::Refresh() {
  if (eng::Text* label = rankText.Get()) label->SetText(std::to_string(_source.rank));
  if (eng::Text* label = nameText.Get()) label->SetText(_source.name);
  if (eng::GameObject* self = selfRecordStateObj.Get()) {
    const Session* session = Session::Instance();
    self->SetActive(session != nullptr && _source.userId == session->UserId());
  }

  // A recycled row must not end up with the avatar of the player it showed before.
  if (_avatarImageRequest) _avatarImageRequest->Cancel();
  _avatarImageRequest = nullptr;
  if (eng::Image* image = avatarImage.Get(); image != nullptr && ResourceLoader::Instance() != nullptr) {
    _avatarImageRequest = ResourceLoader::LoadCardImage(_source.avatar, *image, CardTransformType::Small);
  }

  std::string stats;
  std::string points;
  if (_source.type == Protocol::Dual) {
    stats = LocalizationUtils::Format("CONTEXT_STATS_TEXT", _source.win, _source.lose);
    points = eng::NetFormat::Format("{0}LP", _source.lp);
  } else {
    // The cooperative ranking counts waves and survival time; its points are a score.
    const int seconds = std::max(0, _source.playTime);
    stats = eng::NetFormat::Format("WAVE {0} | {1}:{2:00}", _source.wave, seconds / 60, seconds % 60);
    points = Localization::Current().GetFormat("CONTEXT_COOP_RANK_SCORE", _source.lp);
  }
  if (eng::Text* label = statText.Get()) label->SetText(stats);
  if (eng::Text* label = lpText.Get()) label->SetText(points);
}

void UIRankListItem::OnClickInfo() {
  ScreenLinks::Run(ScreenLinks::userInfoPopup, "the player profile", _source.userId);
}

namespace {

constexpr eng::Vector2 RowSize{1400.0f, 120.0f};

void Build(eng::GameObject& root) {
  ScrollColumn::ItemRoot(root, RowSize);
  auto& item = root.AddComponent<UIRankListItem>();
  const eng::Handle<UIRankListItem> self(item);
  // The whole row is the info button.
  eng::Button& row = UIPopupLook::TextButton(root.GetTransform(), "Info", {}, RowSize, "", Palette::Row, [self] {
    if (UIRankListItem* target = self.Get()) target->OnClickInfo();
  });
  row.GetGameObject().GetComponent<eng::RectTransform>()->Stretch();

  // A frame behind the row's own panel marks the player's row.
  eng::Image& marker = eng::UIBuilder::CreateImage("SelfRecord", root.GetTransform(), {}, RowSize + eng::Vector2{12.0f, 12.0f}, Palette::Action);
  marker.Rect().Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {12.0f, 12.0f});
  marker.SetRaycastTarget(false);
  marker.GetTransform().SetSiblingIndex(0);
  marker.GetGameObject().SetActive(false);
  item.selfRecordStateObj = marker.GetGameObject();

  // Rank and avatar from the left edge, points and record from the right, the name between.
  eng::Transform& body = row.GetTransform();
  const auto pin = [](eng::Text& text, eng::Vector2 corner, float x, float width) {
    ScreenZones::Pin(text.Rect(), corner, {x, 0.0f}, {width, 70.0f});
  };
  eng::Text& rank = UIPopupLook::Label(body, "Rank", {}, {}, 48.0f, UIPopupLook::TitleColor);
  pin(rank, ScreenZones::Left, 10.0f, 140.0f);
  item.rankText = rank;
  // The card art comes at its own size and place: a half-size view of it, cut to a square frame.
  eng::RectTransform& frame = eng::UIBuilder::CreateRect("AvatarFrame", body);
  ScreenZones::Pin(frame, ScreenZones::Left, {160.0f, 0.0f}, {100.0f, 100.0f});
  frame.GetGameObject().AddComponent<eng::RectMask>();
  eng::RectTransform& half = eng::UIBuilder::CreateRect("Scaler", frame.GetTransform(), {}, {100.0f, 100.0f});
  half.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
  eng::Image& avatar = eng::UIBuilder::CreateImage("Avatar", half.GetTransform(), {}, {200.0f, 200.0f}, eng::Color::white);
  avatar.SetRaycastTarget(false);
  item.avatarImage = avatar;
  // Points over the record in one column at the right, so that the name keeps most of the row.
  constexpr float RightColumn = 260.0f;
  eng::Text& points = UIPopupLook::Label(body, "Lp", {}, {}, 36.0f, Palette::Points);
  points.SetAlignment(eng::TextAnchor::MiddleRight);
  ScreenZones::Pin(points.Rect(), ScreenZones::TopRight, {-20.0f, -10.0f}, {RightColumn, 50.0f});
  eng::Text& stat = UIPopupLook::Label(body, "Stat", {}, {}, 32.0f, Palette::Caption);
  stat.SetAlignment(eng::TextAnchor::MiddleRight);
  ScreenZones::Pin(stat.Rect(), ScreenZones::BottomRight, {-20.0f, 10.0f}, {RightColumn, 44.0f});
  item.statText = stat;
  eng::Text& name = UIPopupLook::Label(body, "Name", {}, {}, 40.0f);
  name.SetAlignment(eng::TextAnchor::MiddleLeft);
  constexpr float NameLeft = 280.0f;
  name.Rect().Set({0.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.5f}, {NameLeft, 0.0f}, {-(NameLeft + RightColumn + 40.0f), 70.0f});
  // The longest names of a narrow screen shrink rather than run under the points.
  name.GetGameObject().AddComponent<UIFitText>().smallest = 24.0f;
  item.nameText = name;
  item.lpText = points;
}

}  // namespace

std::shared_ptr<const eng::Template> UIRankListItem::Template() {
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), &Build);
  return made;
}
