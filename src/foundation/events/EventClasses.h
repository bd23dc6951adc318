#pragma once

#include <string>
#include <vector>

#include "foundation/core/BattleInfo.h"
#include "foundation/core/BattleStepData.h"
#include "foundation/core/Card.h"
#include "foundation/core/Mail.h"
#include "foundation/core/SeasonRecord.h"
#include "foundation/core/ShopProduct.h"
#include "foundation/core/SpecialShopProduct.h"
#include "foundation/events/BattleEventData.h"
#include "foundation/events/EventData.h"
#include "foundation/events/ForwardTypes.h"
#include "foundation/events/GameEvent.h"
#include "platform/math/Vector3.h"

// Carries the simulation's integer 3-vector; the simulation defines it.
struct ProjectileEventData;

// Event kinds.
using PlainEvent = GameEvent<>;
using IntEvent = GameEvent<int>;
using StringEvent = GameEvent<std::string>;
using StringListEvent = GameEvent<std::vector<std::string>>;
using Vector3Event = GameEvent<eng::Vector3>;

// Event classes: each fixes its payload type. Wire messages, lists and components reach every
// listener as the raiser's own object.
using ViewChangeEvent = GameEvent<ViewChangeEventData>;
using CardSchemaEvent = GameEvent<Core::Card>;
using RequestEvent = GameEvent<EventType>;
using LoginEvent = GameEvent<Protocol::LoginRes>;
using ResponseEvent = GameEvent<Protocol::ResponseCode>;
using LobbyEnterEvent = GameEvent<Protocol::LobbyEnterNotify>;
using AvatarEnterEvent = GameEvent<Protocol::AvatarEnterNotify>;
using AvatarCreateEvent = GameEvent<Avatar&>;
using AvatarMoveEvent = GameEvent<Protocol::AvatarMoveNotify>;
using AvatarChatEvent = GameEvent<AvatarChatEventData>;
using AvatarEmoteEvent = GameEvent<AvatarEmoteEventData>;
using AvatarNameChangeEvent = GameEvent<Protocol::AvatarNameChangeNotify>;
using AvatarChangeEvent = GameEvent<Protocol::AvatarChangeNotify>;
using DeckChangeEvent = GameEvent<DeckChangeEventData>;
using LootBoxOpenEvent = GameEvent<Protocol::OpenLootBoxRes>;
using ChatEvent = GameEvent<Protocol::ChatNotify>;
using EmoteEvent = GameEvent<Protocol::EmoteNotify>;
using SeasonRecordEvent = GameEvent<Core::SeasonRecord>;
using MailListEvent = GameEvent<std::vector<Core::Mail>>;
using MailEvent = GameEvent<Core::Mail>;
using FriendListEvent = GameEvent<std::vector<Protocol::Friend>>;
using FriendInvitationListEvent = GameEvent<std::vector<Protocol::FriendInvitation>>;
using ShopProductEvent = GameEvent<Core::ShopProduct>;
using SpecialShopProductEvent = GameEvent<Core::SpecialShopProduct>;
using PlayerBattleLeaveEvent = GameEvent<Protocol::PlayerBattleLeaveNotify>;
using EntityEvent = GameEvent<EntityEventData>;
using StepSyncEvent = GameEvent<Core::BattleStepData>;
using DamagedEvent = GameEvent<DamagedEventData>;
using HealEvent = GameEvent<HealEventData>;
using WaveStartEvent = GameEvent<WaveStartEventData>;
using WaveEndEvent = GameEvent<WaveEndEventData>;
using SkillUseEvent = GameEvent<SkillUseEventData>;
using TargetingEvent = GameEvent<TargetingEventData>;
using CardUseFailEvent = GameEvent<CardUseFailEventData>;
using StatusEffectEvent = GameEvent<StatusEffectEventData>;
using HitEvent = GameEvent<HitEventData>;
using ProjectileEvent = GameEvent<ProjectileEventData>;
using AoeEvent = GameEvent<AoeEventData>;
using CardEvent = GameEvent<BattleCard>;
using CardMergeEvent = GameEvent<CardMergeEventData>;
using CardReplaceEvent = GameEvent<CardReplaceEventData>;
using UICardEvent = GameEvent<UICardEventData>;
using CustomBattleInviteEvent = GameEvent<CustomBattleInviteEventData>;
using MatchmakingSuccessEvent = GameEvent<Core::BattleInfo>;
using BattleResultCreateSuccessEvent = GameEvent<Protocol::BattleResultCreateSuccessNotify>;
using BattleResultCreateFailEvent = GameEvent<Protocol::BattleResultCreateFailNotify>;
using BattleCardReplaceNotifyEvent = GameEvent<Protocol::BattleCardReplaceNotify>;

// Not on the bus: list widgets hold their own for row selection.
using UIListEvent = GameEvent<UIListItem&>;
using UICardListEvent = GameEvent<UICardListItem&>;
