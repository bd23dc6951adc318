/*
 * Presents one hero card in a popup. Show creates the popup through the manager and passes the
 * card type to Initialize, which looks up the card's tier and writes art, name, tier and role into
 * the widgets. The widget handles and the palette are set by the build function given in
 * RegisterTemplate, so the template has to be registered before the first Show.
 */
#include "screens/lootbox/UINewHeroPopup.h"

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "foundation/presentation/PresentationTables.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/ui/UIBuilder.h"
#include "screens/lootbox/LootBoxLook.h"
#include "screens/results/ResultLook.h"

UINewHeroPopup& UINewHeroPopup::Show(int cardType) {
  UINewHeroPopup& popup = UIPopupManager::Require().Create<UINewHeroPopup>();
  popup.Initialize(cardType);
  return popup;
}

// Each handle is checked on its own, so a widget that is absent is skipped and the rest are still
// filled.
void UINewHeroPopup::Initialize(int cardType) {
  _cardType = cardType;
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  // Without balance data the null card supplies the tier for the colours and the label, while art,
  // name and role still go by cardType.
  const CardData card = balance ? balance->GetCard(cardType) : CardData::Null;
  const CardColorPalette::Data colours = colorPalette ? colorPalette->Find(card.tier) : CardColorPalette::Data{};

  if (UISkeletonCardImage* image = cardImage.Get()) image->Load(cardType);
  if (eng::Text* label = nameText.Get()) label->SetText(LocalizationUtils::MakeCardName(cardType));
  if (eng::Image* background = nameBgImage.Get()) background->SetColor(LootBoxLook::ToColor(colours.nameBg));
  if (eng::Text* label = tierText.Get()) {
    // A card of tier 3 reads "T3".
    label->SetText(eng::NetFormat::Format("T{0}", card.tier));
    label->SetColor(LootBoxLook::ToColor(colours.tierText));
  }
  if (eng::Text* label = roleText.Get()) label->SetText(LocalizationUtils::MakeCardRole(cardType));
  ResultLook::PlayPopupSound("new-hero");
}

void UINewHeroPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    eng::Transform& body = ResultLook::Panel(root, {760.0f, 860.0f});
    auto& popup = root.AddComponent<UINewHeroPopup>();
    popup.closeWhenClickBackground = true;
    popup.useDefaultBackground = true;
    popup.colorPalette =
        eng::Resources::Load<CardColorPalette>(PresentationTables::ResourceName("CardColorPalette"));
    // The button captures a handle, not a reference, so a click that comes after the popup is
    // destroyed finds it empty and does nothing.
    const eng::Handle<UINewHeroPopup> self(popup);

    ResultLook::Label(body, "Title", {0.0f, 370.0f}, {700.0f, 80.0f}, 52.0f,
                      Localization::Current().Get("CONTEXT_NEW_HERO"))
        .SetColor(UIPopupLook::TitleColor);
    eng::RectTransform& art = eng::UIBuilder::CreateRect("CardImage", body, {0.0f, 60.0f}, {480.0f, 480.0f});
    popup.cardImage = art.GetGameObject().AddComponent<UISkeletonCardImage>();
    popup.tierText = ResultLook::Label(body, "Tier", {-260.0f, 300.0f}, {160.0f, 70.0f}, 48.0f);

    eng::Image& nameBg = eng::UIBuilder::CreateImage("NameBg", body, {0.0f, -230.0f}, {640.0f, 90.0f},
                                                     Palette::Row);
    // The bar is only a backing for the name, so it must not take taps.
    nameBg.SetRaycastTarget(false);
    popup.nameBgImage = nameBg;
    popup.nameText = ResultLook::Label(nameBg.GetTransform(), "Name", {}, {620.0f, 80.0f}, 48.0f);
    popup.roleText = ResultLook::Label(body, "Role", {0.0f, -310.0f}, {640.0f, 60.0f}, 34.0f);
    UIPopupLook::TextButton(body, "Confirm", {0.0f, -380.0f}, {360.0f, 80.0f},
                            Localization::Current().Get("CONTEXT_CONFIRM"), UIPopupLook::ConfirmColor, [self] {
                              if (self) self->Close();
                            });
  });
}
