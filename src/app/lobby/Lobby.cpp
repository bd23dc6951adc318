/*
 * Keeps the lobby's avatars in step with what the event bus reports. EnterLobby makes the own
 * avatar and sends the request; the lobby push then rebuilds the others, and later pushes add,
 * remove or change single ones. These handlers create through CreateAvatar and remove through
 * DestroyAvatar, which maintain _avatars, the list that the lookups search. It holds handles, so
 * the lookups skip avatars that are already gone. Chat and emote pushes leave the list alone and
 * are raised again with the avatar they belong to.
 */
#include "app/lobby/Lobby.h"

#include <algorithm>

#include "app/lobby/Avatar.h"
#include "app/lobby/AvatarBodies.h"
#include "app/lobby/LobbyRequests.h"
#include "app/views/AspectUtils.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "foundation/presentation/PresentationTables.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "protocol.pb.h"

void Lobby::OnAwake() {
  if (!viewSettings) viewSettings = eng::Resources::Load<ViewSettings>(PresentationTables::ResourceName("ViewSettings"));
  EventBus& bus = EventBus::Instance();
  _events.Clear();
  _events.Add(bus.balanceDataLoaded.Subscribe([this] { EnterLobby(); }));
  _events.Add(bus.loginSucceed.Subscribe([this] { EnterLobby(); }));
  _events.Add(bus.lobbyEntered.Subscribe<&Lobby::OnLobbyEntered>(this));
  _events.Add(bus.avatarEntered.Subscribe<&Lobby::OnAvatarEntered>(this));
  _events.Add(bus.avatarLeaved.Subscribe<&Lobby::OnAvatarLeaved>(this));
  _events.Add(bus.avatarChanged.Subscribe<&Lobby::OnAvatarChanged>(this));
  _events.Add(bus.chatReceived.Subscribe<&Lobby::OnChatReceived>(this));
  _events.Add(bus.emoteReceived.Subscribe<&Lobby::OnEmoteReceived>(this));
  _events.Add(bus.viewChanged.Subscribe<&Lobby::OnViewChanged>(this));
  // Login and balance data may both have come before this object woke, and their events would then
  // not be heard, so entry is tried once directly.
  EnterLobby();
}

void Lobby::OnDestroy() { _events.Clear(); }

void Lobby::EnterLobby() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const Session* session = Session::Instance();
  if (!balance || !balance->IsLoaded() || !session || !LobbyRequests::IsLoggedIn()) return;
  // Made before the request goes out, because OnLobbyEntered skips the own id and relies on this
  // avatar. Entering again replaces it, as CreateAvatar removes the avatar with the same id.
  CreateAvatar(session->UserId(), GameClient::Instance().SocketId(), session->UserName(), session->Avatar(),
               session->Rank());
  LobbyRequests::EnterLobby(Lifetime());
}

// Tries the type asked for, then type 1; null only when both fail. Both are taken without the
// card's hero scale.
eng::GameObject* Lobby::TakeBody(int type) {
  AvatarBodies& bodies = AvatarBodies::Current();
  if (eng::GameObject* body = bodies.Get(type, true)) return body;
  eng::Log::Platform(eng::LogLevel::Warning, "lobby: no character of type " + std::to_string(type) + ", type 1 stands in");
  return bodies.Get(1, true);
}

Avatar* Lobby::CreateAvatar(const std::string& userId, const std::string& socketId, const std::string& userName,
                            int type, int rank) {
  // Copied: the arguments may be the fields of the avatar about to go.
  const std::string id = userId;
  const std::string socket = socketId;
  std::string name = userName;
  DestroyAvatar(FindAvatarById(id));

  eng::Random& random = eng::Random::General();
  const float dx = random.Range(SpawnMinX, SpawnMaxX);
  const float dy = random.Range(-SpawnRangeY, SpawnRangeY);
  // The x range is uneven around enterPos: with enterPos.x at -3.4, newcomers appear between -6.4
  // and 6.6.
  const eng::Vector3 spawn = enterPos + eng::Vector3(dx, dy, 0.0f);

  eng::GameObject* body = TakeBody(type);
  if (!body) {
    eng::Log::Platform(eng::LogLevel::Error, "lobby: no character to show " + id);
    return nullptr;
  }
  body->GetTransform().SetParent(&GetTransform(), false);
  Avatar& avatar = body->AddComponent<Avatar>();
  // A name that is just the user id is replaced by a localized text, so the raw id isn't
  // displayed.
  if (name == id) name = Localization::Current().Get(FreshmanKey);
  avatar.Initialize(id, socket, std::move(name), rank, spawn);
  // Listed before the event is raised, so that a listener can already find the avatar by its id.
  _avatars.emplace_back(&avatar);
  EventBus::Instance().avatarCreated.Raise(avatar);
  return &avatar;
}

// Null is accepted, so a failed lookup can be passed straight in. The avatar leaves the list
// first, along with any dead handles, and the body is fetched while the avatar can still be asked
// for it. Only the Avatar component is destroyed here; what becomes of the body is up to the
// source it is returned to.
void Lobby::DestroyAvatar(Avatar* avatar) {
  if (!avatar) return;
  std::erase_if(_avatars, [avatar](const eng::Handle<Avatar>& kept) { return !kept || kept.Get() == avatar; });
  eng::GameObject& body = avatar->GetGameObject();
  avatar->Retire();
  eng::Object::Destroy(avatar);
  AvatarBodies::Current().Return(body);
}

Avatar* Lobby::FindAvatarById(std::string_view userId) const {
  for (const auto& avatar : _avatars) {
    if (avatar && avatar->Id() == userId) return avatar.Get();
  }
  return nullptr;
}

Avatar* Lobby::FindAvatarBySocketId(std::string_view socketId) const {
  for (const auto& avatar : _avatars) {
    if (avatar && avatar->SocketId() == socketId) return avatar.Get();
  }
  return nullptr;
}

std::vector<Avatar*> Lobby::Avatars() const {
  std::vector<Avatar*> live;
  for (const auto& avatar : _avatars) {
    if (avatar) live.push_back(avatar.Get());
  }
  return live;
}

void Lobby::OnLobbyEntered(const Protocol::LobbyEnterNotify& push) {
  const Session* session = Session::Instance();
  const std::string myId = session ? session->UserId() : std::string();
  // A separate list, because DestroyAvatar erases from _avatars during the loop.
  const std::vector<Avatar*> present = Avatars();
  for (auto it = present.rbegin(); it != present.rend(); ++it) {
    if ((*it)->Id() != myId) DestroyAvatar(*it);
  }
  for (const Protocol::AvatarData& data : push.avatars()) {
    if (data.id() == myId) continue;
    CreateAvatar(data.id(), data.socketid(), data.name(), data.type(), data.rank());
  }
  // Each lobby push makes the player introduce themselves in chat; without a session or with an
  // empty introduction, the localized default is sent.
  const std::string& introduction = session ? session->SelfIntroduction() : std::string();
  LobbyRequests::SendChat(introduction.empty() ? Localization::Current().Get(DefaultSelfIntroductionKey) : introduction);
}

void Lobby::OnAvatarEntered(const Protocol::AvatarEnterNotify& push) {
  const Protocol::AvatarData& data = push.avatar();
  // If the leave for socket "s7" came first, OnAvatarLeaved noted it, and the enter for "s7" is
  // dropped here. Otherwise an avatar would appear after its leave push had already been used up.
  if (_leavedAvatars.contains(data.socketid())) return;
  CreateAvatar(data.id(), data.socketid(), data.name(), data.type(), data.rank());
}

void Lobby::OnAvatarLeaved(const std::string& socketId) {
  Avatar* avatar = FindAvatarBySocketId(socketId);
  if (!avatar) {
    _leavedAvatars.insert(socketId);
    return;
  }
  // The own avatar stays, even when the push names its socket.
  if (!avatar->IsMine()) DestroyAvatar(avatar);
}

void Lobby::OnAvatarChanged(const Protocol::AvatarChangeNotify& push) {
  Avatar* avatar = FindAvatarById(push.id());
  if (!avatar) return;
  // The character is changed by building a new avatar, so position, name and rank are read before
  // the old one goes. The socket id comes from the push, and the old position then overrides the
  // random spawn point.
  const eng::Vector3 where = avatar->GetTransform().Position();
  const std::string name = avatar->UserName();
  const int rank = avatar->Rank();
  DestroyAvatar(avatar);
  if (Avatar* changed = CreateAvatar(push.id(), push.socketid(), name, push.avatar(), rank)) changed->SetPosition(where);
}

void Lobby::OnChatReceived(const Protocol::ChatNotify& push) {
  if (Avatar* avatar = FindAvatarById(push.log().id())) EventBus::Instance().avatarSaid.Raise({avatar, push.log().msg()});
}

void Lobby::OnEmoteReceived(const Protocol::EmoteNotify& push) {
  if (Avatar* avatar = FindAvatarById(push.userid())) EventBus::Instance().avatarEmoteUsed.Raise({avatar, push.type()});
}

void Lobby::OnViewChanged(const ViewChangeEventData& change) {
  const bool main = change.next == ViewType::Main;
  // The subscriptions last until OnDestroy, not until the object is hidden, so this handler still
  // runs to switch the lobby back on.
  GetGameObject().SetActive(main);
  if (!main) return;
  if (eng::GameObject* background = bg.Get()) {
    // Without settings the rate is 0 and the background sits exactly at position. With a rate of
    // 0.5, a size difference of 2 raises it by 1.
    const float rate = viewSettings ? viewSettings->LobbyBackgroundAdjustRate() : 0.0f;
    background->GetTransform().SetPosition(position +
                                           eng::Vector3(0.0f, AspectUtils::GetOrthographicSizeDiffFromDefault() * rate, 0.0f));
  }
}
