/*
 * Announces a league tier with its icon and name and, on request, the hero cards that unlock at
 * it. RegisterTemplate builds the panel and stores handles to the parts that change; Show creates
 * the popup and Initialize fills those parts. Initialize tests each handle and each data table
 * before use, so a missing one leaves its part blank or hidden while the rest is still filled.
 */
#include "screens/results/UIPromotePopup.h"

#include <stdexcept>
#include <vector>

#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "app/widgets/UIFitInParent.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/localization/Localization.h"
#include "foundation/presentation/TierIconTable.h"
#include "platform/engine/Template.h"
#include "platform/gfx/Sprite.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UIBuilder.h"
#include "screens/results/ResultLook.h"
#include "screens/results/ResultTexts.h"

UIPromotePopup& UIPromotePopup::Show(int tier, bool showUnlockedCards) {
  UIPromotePopup& popup = UIPopupManager::Require().Create<UIPromotePopup>();
  popup.Initialize(tier, showUnlockedCards);
  return popup;
}

void UIPromotePopup::Initialize(int tier, bool showUnlockedCards) {
  if (eng::Image* icon = tierIcon.Get()) {
    std::shared_ptr<eng::Sprite> sprite;
    // A tier the icon table cannot place keeps an empty icon rather than failing the popup.
    if (const TierIconTable* table = TierIconTable::Instance(); table != nullptr && tier >= 0 && !table->icons.empty()) {
      sprite = table->GetIcon(tier).Load<eng::Sprite>();
    }
    // Set even when no sprite was found, since a null sprite clears the icon the image held
    // before.
    icon->SetSprite(std::move(sprite));
  }
  if (eng::Text* text = tierText.Get()) text->SetText(ResultTexts::TierName(tier));

  eng::GameObject* hasCards = hasUnlockedCardStateObj.Get();
  // Hides the whole card section and returns before the balance data is read. The list itself is
  // not rebound here.
  if (!showUnlockedCards) {
    if (hasCards != nullptr) hasCards->SetActive(false);
    return;
  }
  std::vector<Core::Card> unlocked;
  if (const BalanceDataManager* balance = BalanceDataManager::Instance()) {
    for (const CardData& card : balance->HeroCards()) {
      // Only an exact match counts: for tier 3, a card with unlockTier 3 is listed, while those
      // with 2 or 4 are not. The entry carries just the card type; its other fields stay empty or
      // zero.
      if (card.unlockTier == tier) unlocked.push_back(Core::Card{{}, {}, card.type, 0, 0});
    }
  }
  // Must be read before the next line moves the vector away, as its contents cannot be relied on
  // afterwards.
  const bool any = !unlocked.empty();
  if (UICardList* list = unlockedCardList.Get()) list->Bind(std::move(unlocked), true);
  // With no card unlocked at this tier, or no balance data, the section is hidden instead of
  // showing a caption over an empty row.
  if (hasCards != nullptr) hasCards->SetActive(any);
}

void UIPromotePopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    eng::Transform& body = ResultLook::Panel(root, {1300.0f, 820.0f});
    auto& popup = root.AddComponent<UIPromotePopup>();
    const eng::Handle<UIPromotePopup> self(popup);
    const Localization& texts = Localization::Current();
    ResultLook::Label(body, "Title", {0.0f, 340.0f}, {1100.0f, 80.0f}, 60.0f, texts.Get("CONTEXT_PROMOTION"))
        .SetColor(UIPopupLook::TitleColor);
    eng::Image& icon = eng::UIBuilder::CreateImage("TierIcon", body, {0.0f, 210.0f}, {150.0f, 150.0f});
    icon.SetRaycastTarget(false);
    icon.SetPreserveAspect(true);
    popup.tierIcon = icon;
    popup.tierText = ResultLook::Label(body, "TierText", {0.0f, 100.0f}, {900.0f, 60.0f}, 46.0f);

    eng::GameObject& cards = eng::UIBuilder::CreateRect("UnlockedCards", body, {0.0f, -130.0f}, {1240.0f, 380.0f}).GetGameObject();
    ResultLook::Label(cards.GetTransform(), "Caption", {0.0f, 160.0f}, {1100.0f, 50.0f}, 32.0f,
                      texts.Get("CONTEXT_UNLOCKED_CARDS"));
    eng::GameObject& row = eng::UIBuilder::CreateRect("List", cards.GetTransform(), {0.0f, -20.0f}, {1220.0f, 270.0f}).GetGameObject();
    auto& layout = row.AddComponent<eng::HorizontalLayoutGroup>();
    layout.SetSpacing(16.0f);
    layout.SetChildAlignment(eng::TextAnchor::MiddleCenter);
    // With expansion off in both directions, spare room in the row is not shared out among the
    // cards, so they stay together in the middle.
    layout.SetChildForceExpandWidth(false);
    layout.SetChildForceExpandHeight(false);
    // As wide as its heroes, and shrunk to the panel when a tier unlocks more than fit.
    row.AddComponent<eng::ContentSizeFitter>().SetHorizontalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
    row.AddComponent<UIFitInParent>();
    auto& list = row.AddComponent<UICardList>();
    list.itemTemplate = UICardListItem::DefaultTemplate();
    list.selection = UICardList::Selection::Click;
    popup.unlockedCardList = list;
    // The handle points at the container of both caption and list, so one SetActive call switches
    // them together.
    popup.hasUnlockedCardStateObj = cards;

    UIPopupLook::TextButton(body, "Confirm", {0.0f, -350.0f}, {420.0f, 100.0f}, texts.Get("CONTEXT_CONFIRM"),
                            UIPopupLook::ConfirmColor, [self] {
                              // The button keeps a handle, not a reference, so a click after the
                              // popup is gone does nothing.
                              if (self) self->Close();
                            });
  });
}
