/*
 * Fills a popup with the card odds of one loot-box category, combining the balance data with the
 * player's highest tier. The template builds four tier rows and a gold line; Initialize then
 * writes their texts. Both walk the same table from Tiers, so a row and its data meet by position.
 * The texts are written once per Initialize and do not follow later changes.
 */
#include "screens/lootbox/UILootBoxGuidePopup.h"

#include <algorithm>
#include <string>

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/localization/Localization.h"
#include "net/Session.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/Template.h"
#include "screens/results/ResultLook.h"

UILootBoxGuidePopup& UILootBoxGuidePopup::Show(LootBoxCategory category) {
  UILootBoxGuidePopup& popup = UIPopupManager::Require().Create<UILootBoxGuidePopup>();
  popup.Initialize(category);
  return popup;
}

// The position in the array is the tier less one: the loops here count the tier along from 1
// instead of storing it. The pointers lead into this popup, so the table must not outlive it.
std::array<UILootBoxGuidePopup::TierLabels, 4> UILootBoxGuidePopup::Tiers() {
  return {{{&t1TitleText, &t1CountText, &t1ChanceText},
           {&t2TitleText, &t2CountText, &t2ChanceText},
           {&t3TitleText, &t3CountText, &t3ChanceText},
           {&t4TitleText, &t4CountText, &t4ChanceText}}};
}

void UILootBoxGuidePopup::Initialize(LootBoxCategory category) {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  // Without balance data the popup still opens, with its rows as the template left them.
  if (balance == nullptr) return;
  const LootBoxData data = balance->FindLootBox(category);
  const std::vector<CardData> heroes = balance->HeroCards();
  const Session* session = Session::Instance();
  // Without a session the highest tier is 0, so heroes that unlock at tier 1 or above are not
  // counted.
  const int highestTier = session ? session->HighestTier() : 0;
  const Localization& texts = Localization::Current();

  int tier = 1;
  for (const TierLabels& labels : Tiers()) {
    // A tier missing from the category's data still gets its texts, from this default entry; the
    // hero count does not depend on it.
    LootBoxHeroRewardData entry;
    const auto found = std::find_if(data.heroes.begin(), data.heroes.end(),
                                    [tier](const LootBoxHeroRewardData& h) { return h.tier == tier; });
    if (found != data.heroes.end()) entry = *found;
    // Only the heroes the player's league already unlocks can come out of a box.
    const auto count = std::count_if(heroes.begin(), heroes.end(), [tier, highestTier](const CardData& card) {
      // The limit is inclusive: with a highest tier of 5, a hero unlocking at 5 counts and one at
      // 6 does not.
      return card.tier == tier && card.unlockTier <= highestTier;
    });
    // The tier is part of the key, so the texts must have one such key for each of the four tiers,
    // T1 to T4.
    const std::string key = eng::NetFormat::Format("CONTEXT_LOOTBOX_GUIDE_POPUP_T{0}_CARD", tier);
    if (eng::Text* label = labels.title->Get()) label->SetText(texts.GetFormat(key, entry.min, entry.max));
    if (eng::Text* label = labels.chance->Get()) label->SetText(eng::NetFormat::Format("{0}%", entry.chance));
    if (eng::Text* label = labels.count->Get()) {
      label->SetText(texts.GetFormat("CONTEXT_LOOTBOX_GUIDE_POPUP_HERO_COUNT", static_cast<int>(count)));
    }
    ++tier;
  }
  if (eng::Text* label = goldTitleText.Get()) {
    label->SetText(texts.GetFormat("CONTEXT_LOOTBOX_GUIDE_POPUP_GOLD", data.goldMin, data.goldMax));
  }
}

void UILootBoxGuidePopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    eng::Transform& body = ResultLook::Panel(root, {1100.0f, 820.0f});
    auto& popup = root.AddComponent<UILootBoxGuidePopup>();
    popup.closeWhenClickBackground = true;
    popup.useDefaultBackground = true;
    const eng::Handle<UILootBoxGuidePopup> self(popup);
    const Localization& texts = Localization::Current();

    ResultLook::Label(body, "Title", {0.0f, 340.0f}, {1000.0f, 80.0f}, 56.0f, texts.Get("CONTEXT_LOOT_BOX_GUIDE"))
        .SetColor(UIPopupLook::TitleColor);
    // Rows are 100 high and 115 apart, which leaves 15 between them: their centres are 230, 115, 0
    // and -115. The loop ends with y at -230, so the gold line below lands at -220.
    float y = 230.0f;
    int tier = 1;
    for (const TierLabels& labels : popup.Tiers()) {
      const std::string row = "T" + std::to_string(tier);
      UIPopupLook::Panel(body, row, {0.0f, y}, {1000.0f, 100.0f}, Palette::Panel)
          .SetRaycastTarget(false);
      // The title and the count share the left part of the row, one above the other, from -490 to
      // 30; the chance stands to their right, from 250 to 470.
      eng::Text& title = ResultLook::Label(body, row + "Title", {-230.0f, y + 20.0f}, {520.0f, 56.0f}, 36.0f);
      title.SetAlignment(eng::TextAnchor::MiddleLeft);
      *labels.title = title;
      eng::Text& count = ResultLook::Label(body, row + "Count", {-230.0f, y - 28.0f}, {520.0f, 44.0f}, 28.0f);
      count.SetAlignment(eng::TextAnchor::MiddleLeft);
      *labels.count = count;
      *labels.chance = ResultLook::Label(body, row + "Chance", {360.0f, y}, {220.0f, 70.0f}, 48.0f);
      y -= 115.0f;
      ++tier;
    }
    popup.goldTitleText = ResultLook::Label(body, "GoldTitle", {0.0f, y + 10.0f}, {1000.0f, 60.0f}, 38.0f);
    UIPopupLook::TextButton(body, "Confirm", {0.0f, -335.0f}, {360.0f, 80.0f}, texts.Get("CONTEXT_CONFIRM"),
                            UIPopupLook::ConfirmColor, [self] {
                              // The handle is checked because the popup may be gone when the click
                              // arrives.
                              if (self) self->Close();
                            });
  });
}
