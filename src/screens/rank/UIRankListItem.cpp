#include "screens/rank/UIRankListItem.h"

#include <algorithm>

#include "app/ui/ScreenLinks.h"
#include "app/ui/UIPopupLook.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "net/Session.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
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
const eng::Color RowColor{0.2f, 0.24f, 0.34f, 1.0f};
const eng::Color SelfColor{0.95f, 0.75f, 0.25f, 1.0f};
const eng::Color StatColor{0.7f, 0.75f, 0.85f, 1.0f};
const eng::Color PointColor{1.0f, 0.85f, 0.4f, 1.0f};

void Build(eng::GameObject& root) {
  ScrollColumn::ItemRoot(root, RowSize);
  auto& item = root.AddComponent<UIRankListItem>();
  const eng::Handle<UIRankListItem> self(item);
  // The whole row is the info button.
  eng::Button& row = UIPopupLook::TextButton(root.GetTransform(), "Info", {}, RowSize, "", RowColor, [self] {
    if (UIRankListItem* target = self.Get()) target->OnClickInfo();
  });
  row.GetGameObject().GetComponent<eng::RectTransform>()->Stretch();

  // A frame behind the row's own panel marks the player's row.
  eng::Image& marker = eng::UIBuilder::CreateImage("SelfRecord", root.GetTransform(), {}, RowSize + eng::Vector2{12.0f, 12.0f}, SelfColor);
  marker.SetRaycastTarget(false);
  marker.GetTransform().SetSiblingIndex(0);
  marker.GetGameObject().SetActive(false);
  item.selfRecordStateObj = marker.GetGameObject();

  eng::Transform& body = row.GetTransform();
  item.rankText = UIPopupLook::Label(body, "Rank", {-620.0f, 0.0f}, {140.0f, 80.0f}, 48.0f, UIPopupLook::TitleColor);
  eng::Image& avatar = eng::UIBuilder::CreateImage("Avatar", body, {-470.0f, 0.0f}, {100.0f, 100.0f}, eng::Color(0.1f, 0.1f, 0.15f, 1.0f));
  avatar.SetRaycastTarget(false);
  item.avatarImage = avatar;
  eng::Text& name = UIPopupLook::Label(body, "Name", {-130.0f, 0.0f}, {520.0f, 70.0f}, 40.0f);
  name.SetAlignment(eng::TextAnchor::MiddleLeft);
  item.nameText = name;
  item.statText = UIPopupLook::Label(body, "Stat", {300.0f, 0.0f}, {360.0f, 60.0f}, 32.0f, StatColor);
  eng::Text& points = UIPopupLook::Label(body, "Lp", {580.0f, 0.0f}, {200.0f, 60.0f}, 36.0f, PointColor);
  points.SetAlignment(eng::TextAnchor::MiddleRight);
  item.lpText = points;
}

}  // namespace

std::shared_ptr<const eng::Template> UIRankListItem::Template() {
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), &Build);
  return made;
}
