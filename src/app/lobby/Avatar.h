#pragma once

#include <string>
#include <vector>

#include "foundation/events/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/math/Vector3.h"

namespace Protocol {
class AvatarMoveNotify;
class AvatarNameChangeNotify;
}  // namespace Protocol

// One player in the lobby, on that player's character object: who it is, where it walks, and for
// the own avatar the pacing of its move requests: the first touch after a quiet spell opens a
// 0.5 s window, and when it closes one request carries the last point touched. The own avatar
// walks at once; the others walk to where the server says.
class Avatar final : public eng::Component {
 public:
  static constexpr float MoveNotifyDelay = 0.5f;  // seconds between move requests
  static constexpr float Speed = 3.0f;            // units per second
  static constexpr float ArriveDistance = 0.1f;   // the avatar stops this close to its target

  void Initialize(std::string userId, std::string socketId, std::string userName, int rank, eng::Vector3 position);

  const std::string& Id() const { return _id; }
  const std::string& SocketId() const { return _socketId; }
  const std::string& UserName() const { return _userName; }
  // The own avatar's is the session's rank, which changes; the others keep the one they came with.
  int Rank() const;
  bool IsMine() const;

  // Places the avatar and makes the spot its target.
  void SetPosition(eng::Vector3 position);
  eng::Vector3 TargetPos() const { return _targetPos; }
  float PendingMoveDelay() const { return _moveNotifyDelay; }

  // Stops listening and walking; the lobby calls it before it hands the character back.
  void Retire();

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void OnLobbyTouched(const eng::Vector3& point);
  void OnAvatarMoved(const Protocol::AvatarMoveNotify& move);
  void OnAvatarNameChanged(const Protocol::AvatarNameChangeNotify& change);
  void SetMoving(bool moving);

  std::string _id;
  std::string _socketId;
  std::string _userName;
  int _rank = 0;
  float _scale = 0.5f;
  eng::Vector3 _targetPos;
  float _moveNotifyDelay = 0.0f;
  std::vector<eng::Vector3> _moveTargets;
  EventSubscriptions _events;
};
