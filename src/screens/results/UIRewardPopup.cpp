/*
 * Shows granted rewards in a popup and then walks through the cards that are new to the player.
 * Show creates the popup and Initialize binds the reward list, decorates its items, plays the
 * sound and starts the chain of new-hero popups. That chain lives in a shared card vector and
 * static calls, so it does not depend on this popup staying open.
 */
#include "screens/results/UIRewardPopup.h"

#include <algorithm>

#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/localization/Localization.h"
#include "foundation/presentation/FxTable.h"
#include "foundation/presentation/PresentationTables.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "screens/results/ResultLinks.h"
#include "screens/results/ResultLook.h"

namespace {

eng::Color ToColor(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

// Free and Premium have their own effects; Normal and values outside the switch get the common
// one. Without the table the reference is empty.
TemplateRef EffectOf(RewardCategory category) {
  const FxTable* table = FxTable::Instance();
  if (table == nullptr) return {};
  switch (category) {
    case RewardCategory::Free:
      return table->freeSeasonReward;
    case RewardCategory::Premium:
      return table->premiumSeasonReward;
    case RewardCategory::Normal:
      break;
  }
  return table->commonReward;
}

}  // namespace

UIRewardPopup* UIRewardPopup::Show(RewardCategory category, std::vector<Core::GameResource> rewards,
                                   std::vector<Core::Card> newCards) {
  // Checked before the popup is created; with no rewards, newCards are not shown either.
  if (rewards.empty()) return nullptr;
  UIRewardPopup& popup = UIPopupManager::Require().Create<UIRewardPopup>();
  popup.Initialize(category, rewards, std::move(newCards));
  return &popup;
}

void UIRewardPopup::Initialize(RewardCategory category, const std::vector<Core::GameResource>& rewards,
                               std::vector<Core::Card> newCards) {
  UIRewardList* list = rewardList.Get();
  if (list != nullptr) {
    list->Bind(rewards);
    const TemplateRef fx = EffectOf(category);
    // Stays null when there is no palette or no entry for the category, and the items then keep
    // the background they have.
    const RewardColorPalette::Data* colours = nullptr;
    if (colorPalette) {
      auto found = std::find_if(colorPalette->datas.begin(), colorPalette->datas.end(),
                                [category](const RewardColorPalette::Data& d) { return d.type == category; });
      if (found != colorPalette->datas.end()) colours = &*found;
    }
    // Has to follow Bind, which creates the items this loop decorates.
    list->Foreach([&fx, colours](UIRewardListItem& item) {
      item.AttachFx(fx);
      // Cards keep the tier colours that their own Refresh set during Bind.
      if (colours != nullptr && item.Source().category != GameResourceCategory::Card) {
        item.SetBackgroundColor(ToColor(colours->bg1), ToColor(colours->bg2));
      }
    });
  }
  ResultLook::PlayPopupSound("popup-reward");
  // Every close callback shares this one vector, so a card dropped by one is gone for the next.
  // With cards A and B, closing A's popup leaves B and opens its popup; closing that leaves the
  // vector empty and the chain ends.
  ShowNewCard(std::make_shared<std::vector<Core::Card>>(std::move(newCards)));
  if (eng::GameObject* exchanged = hasExchangedStateObj.Get()) {
    // One exchanged reward is enough to show the note for the whole popup.
    exchanged->SetActive(std::any_of(rewards.begin(), rewards.end(), [](const Core::GameResource& r) {
      return r.HasTag(Core::GameResourceTag::Exchanged);
    }));
  }
}

void UIRewardPopup::ShowNewCard(std::shared_ptr<std::vector<Core::Card>> cards) {
  if (!cards || cards->empty()) return;
  // The link is a callable that may be unset. The chain then stops here and the cards left are not
  // shown.
  if (!ResultLinks::newHeroPopup) {
    eng::Log::Platform(eng::LogLevel::Warning, "the new-hero popup is not available in this build");
    return;
  }
  UIPopup* popup = ResultLinks::newHeroPopup(cards->front().type);
  // With no popup there is no close to wait for, so the chain ends and later cards are skipped.
  if (popup == nullptr) return;
  // Capturing the pointer by value keeps the vector alive until the new-hero popup closes.
  popup->OnClose([cards] {
    if (!cards->empty()) cards->erase(cards->begin());
    ShowNewCard(cards);
  });
}

void UIRewardPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    eng::Transform& body = ResultLook::Panel(root, {1200.0f, 620.0f});
    auto& popup = root.AddComponent<UIRewardPopup>();
    const eng::Handle<UIRewardPopup> self(popup);
    popup.colorPalette =
        eng::Resources::Load<RewardColorPalette>(PresentationTables::ResourceName("RewardColorPalette"));
    ResultLook::Label(body, "Title", {0.0f, 240.0f}, {1000.0f, 80.0f}, 56.0f,
                      Localization::Current().Get("CONTEXT_REWARD"))
        .SetColor(UIPopupLook::TitleColor);
    popup.rewardList = UIRewardList::Create(body, {0.0f, 20.0f}, {1120.0f, 240.0f});
    // Keeps the label's whole object, which Initialize switches on or off.
    popup.hasExchangedStateObj =
        ResultLook::Label(body, "Exchanged", {0.0f, -150.0f}, {1100.0f, 50.0f}, 30.0f,
                          Localization::Current().Get("CONTEXT_REWARD_EXCHANGED"))
            .GetGameObject();
    UIPopupLook::TextButton(body, "Confirm", {0.0f, -240.0f}, {420.0f, 100.0f},
                            Localization::Current().Get("CONTEXT_CONFIRM"), UIPopupLook::ConfirmColor, [self] {
                              if (self) self->Close();
                            });
  });
}
