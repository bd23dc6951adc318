/*
 * Shows one mail as a row and opens it on a tap. Bind stores a copy of the mail, Refresh writes
 * the texts from that copy, and a click passes the same copy to UIMailPopup. Build creates the
 * widgets and gives their handles to the item, and Template wraps Build for the list that makes
 * the rows.
 */
#include "screens/mail/UIMailListItem.h"

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "foundation/localization/LocalizationUtils.h"
#include "platform/engine/GameObject.h"
#include "screens/mail/ScrollColumn.h"
#include "screens/mail/UIMailPopup.h"

void UIMailListItem::Bind(const Core::Mail& mail) {
  _source = mail;
  Refresh();
}

void UIMailListItem::Refresh() {
  if (eng::Text* label = titleText.Get()) label->SetText(LocalizationUtils::MakeMailTitle(_source));
  if (eng::Text* label = senderText.Get()) label->SetText(_source.senderName);
  if (eng::Text* label = expireTimeText.Get()) label->SetText(LocalizationUtils::MakeExpireTime(_source.expireTime));
}

void UIMailListItem::OnClick() { UIMailPopup::Show(_source); }

namespace {

constexpr eng::Vector2 RowSize{1100.0f, 130.0f};

void Build(eng::GameObject& root) {
  ScrollColumn::ItemRoot(root, RowSize);
  // The row's panel takes the taps for the item.
  eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, RowSize, Palette::Row);
  // Ties the panel to the root's size, so the tap area follows the row.
  panel.Rect().Stretch();
  auto& item = root.AddComponent<UIMailListItem>();

  eng::Text& title = UIPopupLook::Label(root.GetTransform(), "Title", {-160.0f, 22.0f}, {740.0f, 56.0f}, 40.0f);
  title.SetAlignment(eng::TextAnchor::MiddleLeft);
  // A long title stays on one line instead of wrapping down into the sender.
  title.SetHorizontalOverflow(eng::Text::HorizontalWrap::Overflow);
  item.titleText = title;
  eng::Text& sender =
      UIPopupLook::Label(root.GetTransform(), "Sender", {-160.0f, -32.0f}, {740.0f, 44.0f}, 30.0f, Palette::Caption);
  sender.SetAlignment(eng::TextAnchor::MiddleLeft);
  item.senderText = sender;
  eng::Text& expire =
      UIPopupLook::Label(root.GetTransform(), "ExpireTime", {380.0f, 0.0f}, {300.0f, 50.0f}, 28.0f, Palette::Points);
  expire.SetAlignment(eng::TextAnchor::MiddleRight);
  item.expireTimeText = expire;
}

}  // namespace

std::shared_ptr<const eng::Template> UIMailListItem::Template() {
  // Made on the first call and shared by every later one.
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), &Build);
  return made;
}
