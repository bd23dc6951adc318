/*
 * A row for a report reason, kept as a key and shown as localized text. Bind stores the key and
 * redraws; the mark is then driven by OnSelected, which compares the row with the chosen one. The
 * template builds the row with its mark off.
 */
#include "screens/profile/UIUserReportReaonListItem.h"

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "foundation/localization/Localization.h"
#include "platform/engine/GameObject.h"
#include "screens/mail/ScrollColumn.h"

void UIUserReportReaonListItem::Bind(const std::string& reasonKey) {
  _source = reasonKey;
  Refresh();
}

void UIUserReportReaonListItem::Refresh() {
  if (eng::Text* label = reasonText.Get()) label->SetText(Localization::Current().Get(_source));
  // A recycled row may still carry the mark of its earlier use. Since a refresh clears it,
  // selecting a row has to come after binding, as the popup does.
  if (eng::GameObject* mark = selectedStateObj.Get()) mark->SetActive(false);
}

void UIUserReportReaonListItem::OnSelected(UIListItem& selected) {
  // Compared by address, so two rows with the same key would not both be marked, and a row loses
  // its mark when another is passed in.
  if (eng::GameObject* mark = selectedStateObj.Get()) mark->SetActive(&selected == this);
}

namespace {

constexpr eng::Vector2 RowSize{860.0f, 100.0f};

void Build(eng::GameObject& root) {
  ScrollColumn::ItemRoot(root, RowSize);
  // The row's panel takes the taps for the item.
  UIPopupLook::Panel(root.GetTransform(), "Panel", {}, RowSize, Palette::Row).Rect().Stretch();
  auto& item = root.AddComponent<UIUserReportReaonListItem>();
  eng::Image& mark = UIPopupLook::Panel(root.GetTransform(), "Selected", {}, RowSize, Palette::TabOn);
  mark.Rect().Stretch();
  // Neither the mark nor the label may catch taps, or the panel beneath would miss them.
  mark.SetRaycastTarget(false);
  mark.GetGameObject().SetActive(false);
  item.selectedStateObj = &mark.GetGameObject();
  eng::Text& label = UIPopupLook::Label(root.GetTransform(), "Reason", {}, {800.0f, 80.0f}, 38.0f);
  label.SetRaycastTarget(false);
  item.reasonText = label;
}

}  // namespace

std::shared_ptr<const eng::Template> UIUserReportReaonListItem::Template() {
  // Built on the first call and shared by all later ones.
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), &Build);
  return made;
}
