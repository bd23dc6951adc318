#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/events/GameEvent.h"
#include "foundation/presentation/ViewSettings.h"
#include "foundation/singletons/Singleton.h"
#include "platform/engine/Handle.h"
#include "platform/math/Vector3.h"

class Avatar;
struct ViewChangeEventData;

namespace eng {
class GameObject;
}  // namespace eng

namespace Protocol {
class AvatarChangeNotify;
class ChatNotify;
class EmoteNotify;
class LobbyEnterNotify;
class AvatarEnterNotify;
}  // namespace Protocol

// The shared lobby behind the main view: one avatar per player the server reports, the own one
// included, made from the lobby's pushes. It listens from waking until it is destroyed, and shows
// only with the main view.
class Lobby final : public Singleton<Lobby> {
 public:
  static constexpr float SpawnMinX = -3.0f;
  static constexpr float SpawnMaxX = 10.0f;
  static constexpr float SpawnRangeY = 1.0f;
  static constexpr std::string_view FreshmanKey = "CONTEXT_FRESHMAN";
  static constexpr std::string_view DefaultSelfIntroductionKey = "CONTEXT_DEFAULT_SELF_INTRODUCTION";

  // The lobby's background, placed for the screen's shape when the main view shows.
  eng::Handle<eng::GameObject> bg;
  // Read for lobbyBackgroundAdjustRate; the built-in one when not set.
  std::shared_ptr<const ViewSettings> viewSettings;
  eng::Vector3 position{};
  // Centre of the spawn area.
  eng::Vector3 enterPos{-3.4f, 0.6f, 0.0f};

  // Creates the own avatar and asks the server for the lobby, once logged in with the balance
  // data loaded; otherwise nothing (a later login or load tries again).
  void EnterLobby();
  // Replaces any avatar of that user id with a new one at a random spawn point. Null when not even
  // the fallback character can be made.
  Avatar* CreateAvatar(const std::string& userId, const std::string& socketId, const std::string& userName, int type,
                       int rank);
  void DestroyAvatar(Avatar* avatar);
  Avatar* FindAvatarById(std::string_view userId) const;
  Avatar* FindAvatarBySocketId(std::string_view socketId) const;

  // The live avatars in creation order, the own one included.
  std::vector<Avatar*> Avatars() const;

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void OnLobbyEntered(const Protocol::LobbyEnterNotify& push);
  void OnAvatarEntered(const Protocol::AvatarEnterNotify& push);
  void OnAvatarLeaved(const std::string& socketId);
  void OnAvatarChanged(const Protocol::AvatarChangeNotify& push);
  void OnChatReceived(const Protocol::ChatNotify& push);
  void OnEmoteReceived(const Protocol::EmoteNotify& push);
  void OnViewChanged(const ViewChangeEventData& change);
  eng::GameObject* TakeBody(int type);

  std::vector<eng::Handle<Avatar>> _avatars;
  // Socket ids that left before they were seen: their late enter pushes are ignored.
  std::set<std::string, std::less<>> _leavedAvatars;
  EventSubscriptions _events;
};
