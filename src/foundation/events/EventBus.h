#pragma once

#include <vector>

#include "foundation/events/EventClasses.h"
#include "foundation/singletons/SingletonDataAsset.h"

// The catalogue of game events, in field order: the event class and the field name, which is also
// the event's name. Names are the game's own, spelling included (accountBinded, timeOvered).
#define CARDLANE_GAME_EVENTS(EVENT) \
  EVENT(ViewChangeEvent, viewChanging) \
  EVENT(ViewChangeEvent, viewChanged) \
  EVENT(StringEvent, errorOccured) \
  EVENT(PlainEvent, disconnected) \
  EVENT(PlainEvent, alerted) \
  EVENT(StringEvent, popupOpened) \
  EVENT(StringListEvent, noticeChanged) \
  EVENT(PlainEvent, balanceDataLoaded) \
  EVENT(PlainEvent, accountBinded) \
  EVENT(IntEvent, goldChanged) \
  EVENT(IntEvent, coinChanged) \
  EVENT(IntEvent, crystalChanged) \
  EVENT(CardSchemaEvent, cardUpdated) \
  EVENT(IntEvent, mainDeckChanged) \
  EVENT(IntEvent, coinCharged) \
  EVENT(IntEvent, coopPlayCountChanged) \
  EVENT(PlainEvent, recordChanged) \
  EVENT(IntEvent, dailyMissionRecordAdded) \
  EVENT(IntEvent, normalMissionRecordAdded) \
  EVENT(IntEvent, eventMissionRecordUpdated) \
  EVENT(IntEvent, myRankChanged) \
  EVENT(IntEvent, myLpChanged) \
  EVENT(IntEvent, unreadMailsChanged) \
  EVENT(IntEvent, specialShopAdViewCountChanged) \
  EVENT(RequestEvent, requestQueued) \
  EVENT(RequestEvent, requestProcessed) \
  EVENT(PlainEvent, connectStarted) \
  EVENT(PlainEvent, connectSucceed) \
  EVENT(PlainEvent, connectFailed) \
  EVENT(PlainEvent, loginStarted) \
  EVENT(LoginEvent, loginSucceed) \
  EVENT(ResponseEvent, loginFailed) \
  EVENT(StringEvent, firebaseSignInFailed) \
  EVENT(PlainEvent, firebaseAsyncWorkStarted) \
  EVENT(PlainEvent, firebaseAsyncWorkEnded) \
  EVENT(PlainEvent, googleAdmobStarted) \
  EVENT(PlainEvent, googleAdmobEnded) \
  EVENT(Vector3Event, lobbyTouched) \
  EVENT(LobbyEnterEvent, lobbyEntered) \
  EVENT(AvatarEnterEvent, avatarEntered) \
  EVENT(StringEvent, avatarLeaved) \
  EVENT(AvatarCreateEvent, avatarCreated) \
  EVENT(AvatarMoveEvent, avatarMoved) \
  EVENT(AvatarChatEvent, avatarSaid) \
  EVENT(AvatarEmoteEvent, avatarEmoteUsed) \
  EVENT(AvatarNameChangeEvent, avatarNameChanged) \
  EVENT(AvatarChangeEvent, avatarChanged) \
  EVENT(DeckChangeEvent, deckChanged) \
  EVENT(CardSchemaEvent, cardUpgraded) \
  EVENT(LootBoxOpenEvent, lootBoxOpened) \
  EVENT(ChatEvent, chatReceived) \
  EVENT(EmoteEvent, emoteReceived) \
  EVENT(SeasonRecordEvent, seasonRecordChanged) \
  EVENT(PlainEvent, battlePassUpgraded) \
  EVENT(MailListEvent, mailListReceived) \
  EVENT(MailEvent, mailReceived) \
  EVENT(MailEvent, mailReaded) \
  EVENT(FriendListEvent, friendListReceived) \
  EVENT(StringEvent, friendRemoved) \
  EVENT(StringEvent, friendInvitationAccepted) \
  EVENT(StringEvent, friendInvitationRejected) \
  EVENT(FriendInvitationListEvent, friendInvitationsReceived) \
  EVENT(ShopProductEvent, shopProductChanged) \
  EVENT(SpecialShopProductEvent, specialShopProductChanged) \
  EVENT(StringEvent, playerBattleEntered) \
  EVENT(PlayerBattleLeaveEvent, playerBattleLeaved) \
  EVENT(PlainEvent, battleStarted) \
  EVENT(IntEvent, battleEnded) \
  EVENT(EntityEvent, unitSpawned) \
  EVENT(EntityEvent, unitTransformed) \
  EVENT(EntityEvent, unitDied) \
  EVENT(PlainEvent, syncStepSucceed) \
  EVENT(StepSyncEvent, stepSynced) \
  EVENT(DamagedEvent, damaged) \
  EVENT(EntityEvent, unitTeamChanged) \
  EVENT(HealEvent, healed) \
  EVENT(IntEvent, tickIncreased) \
  EVENT(EntityEvent, spellStarted) \
  EVENT(PlainEvent, feverStarted) \
  EVENT(PlainEvent, timeOvered) \
  EVENT(WaveStartEvent, waveStarted) \
  EVENT(WaveEndEvent, waveEnded) \
  EVENT(IntEvent, minionSpawned) \
  EVENT(EntityEvent, attackStarted) \
  EVENT(SkillUseEvent, skillStarted) \
  EVENT(TargetingEvent, targetingChanged) \
  EVENT(IntEvent, controlPlayerChanged) \
  EVENT(CardUseFailEvent, cardUseFailed) \
  EVENT(StatusEffectEvent, statusEffectAdded) \
  EVENT(StatusEffectEvent, statusEffectRemoved) \
  EVENT(EntityEvent, revived) \
  EVENT(EntityEvent, shieldAdded) \
  EVENT(HitEvent, skillHitProcessed) \
  EVENT(HitEvent, attackHited) \
  EVENT(HitEvent, skillHited) \
  EVENT(ProjectileEvent, projectileFired) \
  EVENT(ProjectileEvent, projectileExploded) \
  EVENT(ProjectileEvent, projectileMissed) \
  EVENT(EntityEvent, nexusMoved) \
  EVENT(EntityEvent, selfDestructed) \
  EVENT(PlainEvent, battleSyncCorrupted) \
  EVENT(EntityEvent, unitUpdated) \
  EVENT(EntityEvent, selfDestroyed) \
  EVENT(EntityEvent, blownAway) \
  EVENT(AoeEvent, aoeProcessed) \
  EVENT(EntityEvent, immuned) \
  EVENT(IntEvent, scoreChanged) \
  EVENT(CardEvent, cardCreated) \
  EVENT(CardEvent, cardFilled) \
  EVENT(CardEvent, cardUsed) \
  EVENT(CardMergeEvent, cardMerged) \
  EVENT(CardEvent, nextCardCreated) \
  EVENT(CardReplaceEvent, cardReplaced) \
  EVENT(UICardEvent, cardClicked) \
  EVENT(UICardEvent, cardDragBegan) \
  EVENT(UICardEvent, cardDragged) \
  EVENT(UICardEvent, cardDragEnded) \
  EVENT(UICardEvent, cardSelected) \
  EVENT(UICardEvent, cardDeselected) \
  EVENT(PlainEvent, battleRemainTimeNotified) \
  EVENT(PlainEvent, customBattleCreated) \
  EVENT(PlainEvent, customBattleDestroyed) \
  EVENT(CustomBattleInviteEvent, customBattleInvited) \
  EVENT(PlainEvent, customBattleInviteRejected) \
  EVENT(PlainEvent, matchmakingStarted) \
  EVENT(PlainEvent, matchmakingStopped) \
  EVENT(MatchmakingSuccessEvent, matchmakingSucceed) \
  EVENT(StringEvent, matchmakingCanceled) \
  EVENT(BattleResultCreateSuccessEvent, battleResultCreateSucceed) \
  EVENT(BattleResultCreateFailEvent, battleResultCreateFailed) \
  EVENT(BattleCardReplaceNotifyEvent, battleCardReplayNotified) \
  EVENT(IntEvent, tutorialCompleted)

// The game events, one field each. Raised and listened to on the main thread, synchronously.
//
// The app has one bus for the whole process, reached through Instance() (and, once the start-up
// registered it, as the engine's EventBus data asset). A battle context may own a bus of its own,
// so that two clients' battles can run in one process; the app's battle raises on the app's bus.
class EventBus : public SingletonDataAsset<EventBus> {
 public:
  EventBus();
  EventBus(const EventBus&) = delete;
  EventBus& operator=(const EventBus&) = delete;

#define CARDLANE_DECLARE_EVENT(Class, name) Class name{#name};
  CARDLANE_GAME_EVENTS(CARDLANE_DECLARE_EVENT)
#undef CARDLANE_DECLARE_EVENT

  // Empties the listener lists of every event, in field order, so no listener of an earlier run
  // survives. The start-up hook calls it once, before the first scene loads.
  void Initialize();

  // Every event, in field order.
  const std::vector<GameEventBase*>& Events() const { return _events; }

  // The app's bus. Never absent.
  static EventBus& Instance();

 private:
  std::vector<GameEventBase*> _events;
};
