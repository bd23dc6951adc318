#pragma once

#include <cstdint>

// Payload types that belong to the layers above: events pass them through without reading them.

// Wire schema: message objects and enumerations.
enum class EventType : std::int32_t;
namespace Protocol {
enum ResponseCode : int;
class LoginRes;
class LobbyEnterNotify;
class AvatarEnterNotify;
class AvatarMoveNotify;
class AvatarNameChangeNotify;
class AvatarChangeNotify;
class OpenLootBoxRes;
class ChatNotify;
class EmoteNotify;
class PlayerBattleLeaveNotify;
class BattleResultCreateSuccessNotify;
class BattleResultCreateFailNotify;
class BattleCardReplaceNotify;
class Friend;
class FriendInvitation;
}  // namespace Protocol

// App shell: the lobby avatar and a list row of the UI framework.
class Avatar;
class UIListItem;

// Battle presentation: the hand card widget.
class UICard;

// Menu screens: a card list row.
class UICardListItem;

// The UI system's pointer event.
namespace eng {
class PointerEventData;
}  // namespace eng
