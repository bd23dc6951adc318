/*
 * Walks one lobby character towards a target point. Touches set the target of the player's own
 * avatar, move notices that of the avatar whose socket they name, and Update takes a step towards
 * it each frame. Touches are also gathered in _moveTargets, from which Update sends only the last
 * when the delay runs out. Initialize has to come first, as it sets the identity the handlers
 * compare against and subscribes them.
 */
#include "app/lobby/Avatar.h"

#include <cmath>
#include <utility>

#include "app/lobby/AvatarBodies.h"
#include "app/lobby/LobbyRequests.h"
#include "foundation/events/EventBus.h"
#include "net/Session.h"
#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "protocol.pb.h"

void Avatar::Initialize(std::string userId, std::string socketId, std::string userName, int rank, eng::Vector3 position) {
  _id = std::move(userId);
  _socketId = std::move(socketId);
  _userName = std::move(userName);
  _rank = rank;
  AvatarBodies::Current().SetAlpha(GetGameObject(), 1.0f);
  SetPosition(position);
  // Kept as the size to which Update gives a sign when it turns the character left or right.
  _scale = GetTransform().LocalScale().x;

  _events.Clear();
  EventBus& bus = EventBus::Instance();
  _events.Add(bus.avatarNameChanged.Subscribe<&Avatar::OnAvatarNameChanged>(this));
  _events.Add(bus.lobbyTouched.Subscribe<&Avatar::OnLobbyTouched>(this));
  _events.Add(bus.avatarMoved.Subscribe<&Avatar::OnAvatarMoved>(this));
}

int Avatar::Rank() const {
  if (IsMine()) {
    if (const Session* session = Session::Instance()) return session->Rank();
  }
  return _rank;
}

bool Avatar::IsMine() const {
  const Session* session = Session::Instance();
  return session != nullptr && _id == session->UserId();
}

void Avatar::SetPosition(eng::Vector3 position) {
  GetTransform().SetPosition(position);
  // Without this, Update would walk the avatar back to its former target.
  _targetPos = position;
}

void Avatar::Retire() {
  // Touches not yet sent are dropped with the window, so a retired avatar sends no late request.
  _events.Clear();
  _moveTargets.clear();
  _moveNotifyDelay = 0.0f;
  SetEnabled(false);
}

void Avatar::OnLobbyTouched(const eng::Vector3& point) {
  if (!IsMine()) return;
  _targetPos = {point.x, point.y, 0.0f};
  _moveTargets.push_back(_targetPos);
  // Opened only when closed, so further touches don't put the request off: touches at 0, 0.2 and
  // 0.4 s send one request at about 0.5 s, with the point of the last.
  if (_moveNotifyDelay <= 0.0f) _moveNotifyDelay = MoveNotifyDelay;
}

void Avatar::OnAvatarMoved(const Protocol::AvatarMoveNotify& move) {
  // Moves are matched by socket id, whereas name changes are matched by user id.
  if (move.id() != _socketId) return;
  // A NaN or infinite target would reach the transform, through the step in Update or directly in
  // OnDisable.
  if (!std::isfinite(move.x()) || !std::isfinite(move.y())) {
    eng::Log::Platform(eng::LogLevel::Warning, "lobby: a move to no place for " + _socketId + " is ignored");
    return;
  }
  _targetPos = {move.x(), move.y(), 0.0f};
}

void Avatar::OnAvatarNameChanged(const Protocol::AvatarNameChangeNotify& change) {
  if (change.id() == _id) _userName = change.name();
}

void Avatar::Update() {
  const float deltaTime = eng::Time::DeltaTime();
  if (_moveNotifyDelay > 0.0f) {
    _moveNotifyDelay -= deltaTime;
    if (_moveNotifyDelay <= 0.0f) {
      _moveNotifyDelay = 0.0f;
      if (!_moveTargets.empty()) {
        const eng::Vector3 last = _moveTargets.back();
        _moveTargets.clear();
        LobbyRequests::MoveAvatar(last.x, last.y);
      }
    }
  }

  eng::Transform& transform = GetTransform();
  const eng::Vector3 position = transform.Position();
  const eng::Vector3 d = _targetPos - position;
  // Stopping a little short keeps the character from walking and turning over tiny remainders.
  if (d.magnitude() > ArriveDistance) {
    // A negative x scale mirrors the character to face left; a purely vertical walk, with d.x at
    // 0, takes that side too.
    transform.SetLocalScale({d.x > 0.0f ? _scale : -_scale, _scale, _scale});
    // MoveTowards does not overshoot: a frame of 0.1 s allows 0.3 units, so with 0.2 left the
    // avatar lands on the target.
    transform.SetPosition(eng::Vector3::MoveTowards(position, _targetPos, Speed * deltaTime));
    SetMoving(true);
  } else {
    SetMoving(false);
  }
}

void Avatar::OnDisable() {
  // A hidden lobby shows no walk: the avatar is where it was going when the lobby shows again.
  GetTransform().SetPosition(_targetPos);
}

void Avatar::SetMoving(bool moving) {
  AvatarBodies::Current().SetMoving(GetGameObject(), moving);
}
