#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Subscription.h"

namespace eng {

class Skeleton;
class SkeletonAnimation;

// One state of an animator: the clip it plays, whether it loops, and for a one-shot the state it
// returns to when the clip ends (none: it holds the clip's last pose, as death does).
struct AnimatorState {
  std::string name;
  std::string clip;
  bool loop = false;
  std::string exit;
};

// Moves from one state to another while a bool parameter has a value.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string parameter;
  bool value = true;
};

// The states of layer 0 ("Base Layer") and the bool parameters that switch between them.
struct AnimatorController {
  std::string layer = "Base Layer";
  std::vector<AnimatorState> states;
  std::string defaultState;
  std::vector<std::string> parameters;
  std::vector<AnimatorTransition> transitions;

  const AnimatorState* Find(std::string_view name) const;
  // A character's states: "stay" and "move" looping (switched by "isMoving"), the one-shots
  // "attack" (clip "attack1"), "skill1", "skill2" and "rebirth" that return to idle, and "die".
  static std::shared_ptr<const AnimatorController> Character();
};

// Drives the SkeletonAnimation on its object (or below it) through an AnimatorController.
class Animator : public Component {
 public:
  // A state or parameter name's hash, as Play, HasState and the state readings use.
  static int StringToHash(std::string_view name);

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController& Controller() const { return *_controller; }

  // Enters a state (its short name or full path, or their hash) at a point of its clip (0..1),
  // restarting it when it is the current one. An unknown state, or another layer than 0, changes
  // nothing and returns false.
  bool Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
  bool Play(int stateHash, int layer = 0, float normalizedTime = 0.0f);

  void SetBool(std::string_view parameter, bool value);
  bool GetBool(std::string_view parameter) const;

  // Whether layer 0 has a state of that full-path (or short-name) hash.
  bool HasState(int layer, int stateHash) const;
  int CurrentStateFullPathHash(int layer = 0) const;
  // "Base Layer.stay"; empty before the first state.
  std::string CurrentStateFullName(int layer = 0) const;
  std::string_view CurrentStateName() const { return _state != nullptr ? std::string_view(_state->name) : std::string_view(); }
  // Time into the current clip over its length; past 1 once a one-shot has run out.
  float CurrentNormalizedTime() const;

  float Speed() const;
  void SetSpeed(float speed);

 protected:
  void OnDestroy() override;

 private:
  SkeletonAnimation* Skeleton() const;
  const AnimatorState* FindByHash(int hash) const;
  void Enter(const AnimatorState& state, float normalizedTime);
  void OnClipComplete(std::string_view clip);
  void FollowTransitions();

  std::shared_ptr<const AnimatorController> _controller = AnimatorController::Character();
  const AnimatorState* _state = nullptr;
  std::vector<std::pair<std::string, bool>> _bools;
  mutable SkeletonAnimation* _skeleton = nullptr;
  Subscription _completion;
  const eng::Skeleton* _subscribed = nullptr;  // the skeleton _completion listens to
};

}  // namespace eng
