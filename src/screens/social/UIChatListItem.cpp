/*
 * Fills a chat row from one log entry and builds the row's template. Build creates the parts once
 * for each row and stores handles to them on the item; Bind then writes an entry into whichever
 * parts exist, so it may run again on the same row for another message. Two things outlive a Bind
 * call, the avatar request and the overlay's sequence, and both are stopped before new content
 * goes in.
 */
#include "screens/social/UIChatListItem.h"

#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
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
#include "screens/social/FriendRowLook.h"
#include "screens/profile/UIUserReportPopup.h"

namespace {

eng::Color ToColor(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

void UIChatListItem::Bind(const Protocol::ChatLog& log) {
  StopSequence();
  _source = log;
  // An avatar still loading for the previous message must not end up on the row of a new sender.
  if (_avatarRequest) _avatarRequest->Cancel();
  _avatarRequest = nullptr;
  if (eng::Image* image = avatarImage.Get()) {
    image->SetSprite(nullptr);
    // Drawn only once a picture has come: an empty image is a white box.
    image->SetColor(image->GetColor().WithAlpha(0.0f));
    if (ResourceLoader::Instance() != nullptr) {
      // Loading may finish after the row is gone, so the callback holds a handle and checks it
      // before fitting the picture to its holder.
      const eng::Handle<eng::Image> shown(*image);
      _avatarRequest = ResourceLoader::LoadCardImage(log.avatar(), *image, true, [shown] {
        if (eng::Image* loaded = shown.Get()) UIPopupLook::FitInParent(*loaded);
      });
    }
  }
  const ChatColorPalette* palette = colorPalette.get();
  // Without a palette the background and the rank text keep the colours they were built with.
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
    // The range is checked before the vector is indexed. With three icons, rank 3 takes entry 2,
    // while ranks 0 and 4 hide the icon object.
    const bool shown = rank >= 1 && static_cast<std::size_t>(rank) <= rankIconSprites.size();
    icon->SetSprite(shown ? rankIconSprites[static_cast<std::size_t>(rank) - 1] : nullptr);
    icon->GetGameObject().SetActive(shown);
  }
  if (eng::GameObject* report = reportButton.Get()) {
    const Session* session = Session::Instance();
    // Without a session there is no own id to compare with, so the button shows on every line.
    report->SetActive(session == nullptr || log.id() != session->UserId());
  }
}

void UIChatListItem::OnClickReport() { UIUserReportPopup::Show(_source.id(), _source.name(), _source.msg()); }

void UIChatListItem::SetSequence(int id) {
  // One row holds one sequence: the earlier one is killed before its id is overwritten, as it
  // could not be reached afterwards.
  StopSequence();
  _sequenceId = id;
}

void UIChatListItem::StopSequence() {
  // An id of 0 stands for no sequence, so calling this repeatedly does no harm.
  if (_sequenceId != 0) eng::Tweens::Kill(_sequenceId);
  _sequenceId = 0;
}

void UIChatListItem::OnDestroy() {
  // Ends the tweens on this row before the base class finishes its teardown.
  StopSequence();
  UIListItem::OnDestroy();
}

namespace {

constexpr eng::Vector2 RowSize{1040.0f, 174.0f};

// A line pinned by its top-left corner to the row's.
eng::Text& Line(eng::Transform& row, const std::string& name, eng::Vector2 at, eng::Vector2 size, float font,
                eng::Color color = Palette::Text) {
  eng::Text& label = UIPopupLook::Label(row, name, {}, size, font, color);
  ScreenZones::Pin(label.Rect(), ScreenZones::TopLeft, at, size);
  label.SetAlignment(eng::TextAnchor::MiddleLeft);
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

  // The avatar in a frame at the left that keeps any size of picture inside it; the report
  // button at the right; the sender's line and the message between them.
  constexpr float Pad = Palette::Padding;
  constexpr float Avatar = 110.0f;
  constexpr eng::Vector2 ReportSize{150.0f, 64.0f};
  constexpr float TextX = Pad + Avatar + Pad;
  // The width between the avatar and the report button, with padding around both: 1040 - (2 * Pad
  // + 110) - Pad - 150 - Pad = 780 - 4 * Pad.
  constexpr float TextWidth = RowSize.x - TextX - Pad - ReportSize.x - Pad;
  eng::Image& avatar = FriendRowLook::Avatar(row, Pad, Avatar);
  item.avatarImage = avatar;

  constexpr float LineHeight = 44.0f;
  constexpr float NameWidth = 310.0f;
  constexpr float RankWidth = 140.0f;
  eng::Image& icon = eng::UIBuilder::CreateImage("RankIcon", row, {}, {}, eng::Color::white);
  ScreenZones::Pin(icon.Rect(), ScreenZones::TopLeft, {TextX, -12.0f}, {LineHeight, LineHeight});
  icon.SetRaycastTarget(false);
  item.rankIcon = icon;
  // Loaded in rank order from 1, because Bind finds an icon by rank - 1.
  for (int rank = 1; rank <= 3; ++rank) {
    item.rankIconSprites.push_back(eng::Resources::Load<eng::Sprite>("Sprite/Icon/Rank/" + std::to_string(rank)));
  }
  // x runs along the sender's line, moving past each part and a gap of 8. Icon, name and rank with
  // their gaps use 52 + 318 + 148 = 518, and the time gets what is left of TextWidth, 262 - 4 *
  // Pad.
  float x = TextX + LineHeight + 8.0f;
  item.nameText = Line(row, "Name", {x, -12.0f}, {NameWidth, LineHeight}, Palette::NameFont);
  x += NameWidth + 8.0f;
  item.rankText = Line(row, "Rank", {x, -12.0f}, {RankWidth, LineHeight}, Palette::SmallFont, Palette::Caption);
  x += RankWidth + 8.0f;
  item.timeText = Line(row, "Time", {x, -12.0f}, {TextX + TextWidth - x, LineHeight}, Palette::SmallFont, Palette::Caption);
  // The message starts 60 below the top, under the sender's line and a gap of 4. Its height is 174
  // - 60 - 10 = 104, leaving 10 free at the bottom.
  eng::Text& message = Line(row, "Message", {TextX, -12.0f - LineHeight - 4.0f},
                            {TextWidth, RowSize.y - 12.0f - LineHeight - 4.0f - 10.0f}, Palette::CaptionFont);
  // Replaces the middle alignment set by Line, so a short message starts right under the sender's
  // line.
  message.SetAlignment(eng::TextAnchor::UpperLeft);
  item.msgText = message;

  const eng::Handle<UIChatListItem> self(item);
  eng::Button& report = UIPopupLook::TextButton(row, "Report", {}, ReportSize, Localization::Current().Get("CONTEXT_REPORT"),
                                                Palette::Cancel, [self] {
                                                  if (UIChatListItem* target = self.Get()) target->OnClickReport();
                                                });
  ScreenZones::Pin(*report.GetComponent<eng::RectTransform>(), ScreenZones::Right, {-Pad, 0.0f}, ReportSize);
  if (eng::Text* label = report.GetGameObject().GetComponentInChildren<eng::Text>()) label->SetFontSize(Palette::CaptionFont);
  item.reportButton = &report.GetGameObject();
}

}  // namespace

std::shared_ptr<const eng::Template> UIChatListItem::Template() {
  // Made on the first call and shared by all later ones, so the chat overlay and the chat popup
  // use the same template.
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), &Build);
  return made;
}
