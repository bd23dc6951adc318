/*
 * Fills a panel with one player's details on enabling and keeps it current until it is disabled.
 * Bind settles which player is shown, and what follows depends on that number: the lookups, the
 * coroutine that polls the hero count, and the filters on bus events. Disabling stops the
 * coroutine and the subscriptions, so enabling again binds from scratch.
 */
#include "battle/presentation/hud/UIBattlePlayerInfo.h"

#include <string>

#include "app/resources/UISkeletonCardImage.h"
#include "app/views/ViewManager.h"
#include "battle/presentation/ListenerGuard.h"
#include "battle/presentation/hud/HudWidgets.h"
#include "battle/presentation/hud/UIBattleEmote.h"
#include "battle/presentation/replacement/UIBattleCardReplaceNotifier.h"
#include "battle/simulation/Battle.h"
#include "battle/simulation/BattleContext.h"
#include "battle/simulation/ECSExtensions.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/LocalizationUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "protocol.pb.h"

void UIBattlePlayerInfo::OnEnable() {
  // A player the battle lacks leaves the panel as it stands.
  GuardListener("UIBattlePlayerInfo.OnEnable", [this] { Bind(); });
}

void UIBattlePlayerInfo::Bind() {
  // Enabled in another view, the panel neither binds nor subscribes.
  if (ViewManager::CurrentViewType() != ViewType::Battle) return;
  BattleContext* context = HudWidgets::Resolve(_context);
  if (context == nullptr) return;
  if (UIBattleEmote* bubble = emote.Get()) bubble->GetGameObject().SetActive(false);

  Battle& battle = context->GetBattle();
  if (battleType == BattleType::Dual) {
    const int my = battle.GetPlayerNo(context->UserId());
    // The left side is the local user's and the right the opponent's: for user number 1, left
    // shows 1 and right shows 0.
    _playerNo = side == SideType::Left ? my : (my == 0 ? 1 : 0);
  } else {
    _playerNo = playerNo;
  }

  if (UISkeletonCardImage* avatar = avatarImage.Get()) avatar->Load(battle.GetPlayerAvatar(_playerNo));
  if (eng::Text* name = nameText.Get()) {
    name->SetText(battle.GetPlayerName(_playerNo) + " (" + LocalizationUtils::MakeLeagueTierName(battle.GetPlayerTier(_playerNo)) + ")");
  }
  if (unitCountText) {
    // Stopping the earlier coroutine first keeps two loops from writing the same label.
    StopCoroutine(_heroCount);
    _heroCount = StartCoroutine(RefreshHeroCount());
  }

  EventBus& bus = EventBus::Instance();
  // Subscribing comes last, so a lookup above that throws ends Bind before any event is listened
  // to.
  _subscriptions.Clear();
  _subscriptions.Add(bus.emoteReceived.Subscribe([this](const Protocol::EmoteNotify& push) {
    GuardListener("UIBattlePlayerInfo.OnEmoteReceived", [&] { OnEmoteReceived(push); });
  }));
  _subscriptions.Add(bus.cardReplaced.Subscribe([this](const CardReplaceEventData& data) {
    GuardListener("UIBattlePlayerInfo.OnCardReplaced", [&] { OnCardReplaced(data); });
  }));
}

void UIBattlePlayerInfo::OnDisable() {
  StopCoroutine(_heroCount);
  _heroCount = {};
  _subscriptions.Clear();
}

eng::Routine UIBattlePlayerInfo::RefreshHeroCount() {
  // The loop has no exit of its own and runs until StopCoroutine. Context, balance and label are
  // looked up on each pass, so one that is missing now can be picked up a period later.
  while (true) {
    BattleContext* context = HudWidgets::Resolve(_context);
    const BalanceDataManager* balance = BalanceDataManager::Instance();
    eng::Text* text = unitCountText.Get();
    if (context != nullptr && text != nullptr) {
      const int max = balance != nullptr ? balance->MaxSpawnableHero() : 0;
      text->SetText(std::to_string(ECSExtensions::GetHeroCount(*context, _playerNo)) + "/" + std::to_string(max));
    }
    co_await eng::WaitForSeconds(HeroCountPeriod);
  }
}

void UIBattlePlayerInfo::OnEmoteReceived(const Protocol::EmoteNotify& push) {
  UIBattleEmote* bubble = emote.Get();
  const BattleContext* context = HudWidgets::Resolve(_context);
  if (bubble == nullptr || context == nullptr) return;
  // An emote names its sender by user id, not player number, so the shown player's id is looked up
  // to drop emotes from others.
  if (push.userid() != context->GetBattle().GetPlayerUserId(_playerNo)) return;
  bubble->Show(push.type());
}

void UIBattlePlayerInfo::OnCardReplaced(const CardReplaceEventData& data) {
  // The bus event is not tied to one panel, so each panel keeps only its own player's swaps.
  if (data.playerNo != _playerNo) return;
  if (UIBattleCardReplaceNotifier* notifier = cardReplaceNotifier.Get()) notifier->Show(data.inCard, data.outCard);
}
