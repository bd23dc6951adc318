#include "screens/social/UIChatListItem.h"

#include "app/ui/UIPopupLook.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "foundation/presentation/PresentationTables.h"
#include "net/Session.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/UIBuilder.h"
#include "screens/mail/ScrollColumn.h"
#include "screens/profile/ProfileTexts.h"
#include "screens/profile/UIUserReportPopup.h"

namespace {

eng::Color ToColor(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

void UIChatListItem::Bind(const Protocol::ChatLog& log) {
  StopSequence();
  _source = log;
  if (_avatarRequest) _avatarRequest->Cancel();
  _avatarRequest = nullptr;
  if (eng::Image* image = avatarImage.Get()) {
    image->SetSprite(nullptr);
    if (ResourceLoader::Instance() != nullptr) {
      _avatarRequest = ResourceLoader::LoadCardImage(log.avatar(), *image, true);
    }
  }
  const ChatColorPalette* palette = colorPalette.get();
  if (eng::Image* back = bgImage.Get(); back != nullptr && palette != nullptr) {
    back->SetColor(ToColor(palette->GetBgColor(log.id())));
  }
  // A player who never chose a name goes by their id.
  if (eng::Text* label = nameText.Get()) {
    label->SetText(log.id() == log.name() ? Localization::Current().Get("CONTEXT_FRESHMAN") : log.name());
  }
  if (eng::Text* label = msgText.Get()) label->SetText(log.msg());
  if (eng::Text* label = rankText.Get()) {
    label->SetText(ProfileTexts::Rank(log.rank()));
    if (palette != nullptr) label->SetColor(ToColor(palette->GetColor(log.rank())));
  }
  if (eng::Text* label = timeText.Get()) label->SetText(LocalizationUtils::MakeAgoTime(log.time()));
  if (eng::Image* icon = rankIcon.Get()) {
    const int rank = log.rank();
    const bool shown = rank >= 1 && static_cast<std::size_t>(rank) <= rankIconSprites.size();
    icon->SetSprite(shown ? rankIconSprites[static_cast<std::size_t>(rank) - 1] : nullptr);
    icon->GetGameObject().SetActive(shown);
  }
  if (eng::GameObject* report = reportButton.Get()) {
    const Session* session = Session::Instance();
    report->SetActive(session == nullptr || log.id() != session->UserId());
  }
}

void UIChatListItem::OnClickReport() { UIUserReportPopup::Show(_source.id(), _source.name(), _source.msg()); }

void UIChatListItem::SetSequence(int id) {
  StopSequence();
  _sequenceId = id;
}

void UIChatListItem::StopSequence() {
  if (_sequenceId != 0) eng::Tweens::Kill(_sequenceId);
  _sequenceId = 0;
}

void UIChatListItem::OnDestroy() {
  StopSequence();
  UIListItem::OnDestroy();
}

namespace {

constexpr eng::Vector2 RowSize{1040.0f, 150.0f};
const eng::Color CaptionColor{0.7f, 0.75f, 0.85f, 1.0f};

eng::Text& Left(eng::Transform& row, const std::string& name, eng::Vector2 position, eng::Vector2 size, float font,
                eng::Color color = UIPopupLook::TextColor) {
  eng::Text& label = UIPopupLook::Label(row, name, position, size, font, color);
  label.SetAlignment(eng::TextAnchor::MiddleLeft);
  label.SetRaycastTarget(false);
  return label;
}

void Build(eng::GameObject& root) {
  ScrollColumn::ItemRoot(root, RowSize);
  eng::Transform& row = root.GetTransform();
  eng::Image& back = UIPopupLook::Panel(row, "Background", {}, RowSize);
  back.Rect().Stretch();
  back.SetRaycastTarget(false);
  auto& item = root.AddComponent<UIChatListItem>();
  item.bgImage = back;
  item.colorPalette = eng::Resources::Load<ChatColorPalette>(PresentationTables::ResourceName("ChatColorPalette"));
  eng::Image& avatar = eng::UIBuilder::CreateImage("Avatar", row, {-450.0f, 0.0f}, {110.0f, 110.0f}, eng::Color::white);
  avatar.SetRaycastTarget(false);
  item.avatarImage = avatar;
  eng::Image& icon = eng::UIBuilder::CreateImage("RankIcon", row, {-360.0f, 38.0f}, {50.0f, 50.0f}, eng::Color::white);
  icon.SetRaycastTarget(false);
  item.rankIcon = icon;
  for (int rank = 1; rank <= 3; ++rank) {
    item.rankIconSprites.push_back(eng::Resources::Load<eng::Sprite>("Sprite/Icon/Rank/" + std::to_string(rank)));
  }
  item.nameText = Left(row, "Name", {-140.0f, 38.0f}, {360.0f, 50.0f}, 34.0f);
  item.rankText = Left(row, "Rank", {130.0f, 38.0f}, {180.0f, 50.0f}, 28.0f, CaptionColor);
  item.timeText = Left(row, "Time", {300.0f, 38.0f}, {160.0f, 50.0f}, 26.0f, CaptionColor);
  eng::Text& message = Left(row, "Message", {-50.0f, -30.0f}, {760.0f, 80.0f}, 34.0f);
  message.SetAlignment(eng::TextAnchor::UpperLeft);
  item.msgText = message;
  const eng::Handle<UIChatListItem> self(item);
  eng::Button& report = UIPopupLook::TextButton(row, "Report", {440.0f, 0.0f}, {130.0f, 80.0f},
                                                Localization::Current().Get("CONTEXT_REPORT"), UIPopupLook::CancelColor,
                                                [self] {
                                                  if (UIChatListItem* target = self.Get()) target->OnClickReport();
                                                });
  item.reportButton = &report.GetGameObject();
}

}  // namespace

std::shared_ptr<const eng::Template> UIChatListItem::Template() {
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), &Build);
  return made;
}
