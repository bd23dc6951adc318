/*
 * Runs a small state machine whose states play clips on track 0 of a skeleton. Play, a finished
 * one-shot and a matching transition all go through Enter, which records the state and starts its
 * clip. SetBool stores a parameter and then checks the transitions, as does OnClipComplete after
 * it has entered the exit state. _state points into the controller's state list, so it is valid
 * only while that controller is held.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cstdint>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"

namespace eng {

// Accepts the short name or the full path, so "stay" and "Base Layer.stay" find the same state.
// The first match wins.
const AnimatorState* AnimatorController::Find(std::string_view name) const {
  for (const AnimatorState& state : states) {
    if (state.name == name || layer + "." + state.name == name) return &state;
  }
  return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::Character() {
  // Built on the first call and then shared by every animator that uses it, which is why it is
  // const.
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    // The fields are name, clip, loop and exit: "attack" plays "attack1" once and returns to
    // "stay", while "die" has no exit and stays entered.
    c->states = {{"stay", "stay", true, ""},       {"move", "move", true, ""},         {"attack", "attack1", false, "stay"},
                 {"skill1", "skill1", false, "stay"}, {"skill2", "skill2", false, "stay"}, {"die", "die", false, ""},
                 {"rebirth", "rebirth", false, "stay"}};
    c->defaultState = "stay";
    c->parameters = {"isMoving"};
    c->transitions = {{"stay", "move", "isMoving", true}, {"move", "stay", "isMoving", false}};
    return std::shared_ptr<const AnimatorController>(std::move(c));
  }();
  return controller;
}

// This is 32-bit FNV-1a. The arithmetic is unsigned so that it wraps, and the cast to a byte keeps
// characters above 127 from being sign-extended.
int Animator::StringToHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return static_cast<int>(hash);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // Ignoring null keeps _controller set at all times, which the other methods rely on when they
  // dereference it.
  if (!controller) return;
  _controller = std::move(controller);
  // The old state belongs to the controller just released. No new state is entered until Play is
  // called.
  _state = nullptr;
  _bools.clear();
}

SkeletonAnimation* Animator::Skeleton() const {
  if (_skeleton == nullptr || _skeleton->IsDestroyed()) {
    // The object's own component is preferred to one below it. The result is cached until it is
    // destroyed; a failed search is repeated on the next call.
    _skeleton = GetComponent<SkeletonAnimation>();
    if (_skeleton == nullptr) _skeleton = GetComponentInChildren<SkeletonAnimation>(true);
  }
  return _skeleton;
}

void Animator::OnDestroy() {
  // The completion callback captures this, so it must not outlive the component.
  _completion.Dispose();
  _subscribed = nullptr;
}

const AnimatorState* Animator::FindByHash(int hash) const {
  for (const AnimatorState& state : _controller->states) {
    if (StringToHash(state.name) == hash || StringToHash(_controller->layer + "." + state.name) == hash) return &state;
  }
  return nullptr;
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
  const AnimatorState* found = layer == 0 ? _controller->Find(state) : nullptr;
  if (found == nullptr) {
    Log::Warning("Animator.Play: no state \"" + std::string(state) + "\" on layer " + std::to_string(layer));
    return false;
  }
  Enter(*found, normalizedTime);
  return true;
}

bool Animator::Play(int stateHash, int layer, float normalizedTime) {
  const AnimatorState* found = layer == 0 ? FindByHash(stateHash) : nullptr;
  if (found == nullptr) return false;
  Enter(*found, normalizedTime);
  return true;
}

void Animator::Enter(const AnimatorState& state, float normalizedTime) {
  // Recorded before the skeleton is looked up, so state readings and transitions work even with
  // nothing to animate.
  _state = &state;
  SkeletonAnimation* skeleton = Skeleton();
  if (skeleton == nullptr || skeleton->GetSkeleton() == nullptr) return;
  eng::Skeleton& s = *skeleton->GetSkeleton();
  // Subscribes once per skeleton; entering again on the same one must not add a second callback.
  if (_subscribed != &s) {
    _completion = s.OnComplete([this](std::string_view clip) { OnClipComplete(clip); });
    _subscribed = &s;
  }
  if (!s.SetAnimation(0, state.clip, state.loop)) return;
  if (normalizedTime > 0.0f) {
    if (const AnimationClipData* clip = s.Data()->FindClip(state.clip)) {
      // The fraction becomes seconds: 0.5 of a 0.8 second clip starts at 0.4.
      s.SetTrackTime(0, clip->duration * normalizedTime);
    }
  }
  s.Pose();
}

void Animator::OnClipComplete(std::string_view clip) {
  // Only the current one-shot's own clip may trigger its exit; loops, other clips and states
  // without an exit are left alone.
  if (_state == nullptr || _state->loop || _state->clip != clip || _state->exit.empty()) return;
  if (const AnimatorState* exit = _controller->Find(_state->exit)) {
    Enter(*exit, 0.0f);
    // Catches a parameter changed during the one-shot: with "isMoving" set during "attack", the
    // state goes to "stay" and then to "move" within this call.
    FollowTransitions();
  }
}

void Animator::SetBool(std::string_view parameter, bool value) {
  const auto found = std::find_if(_bools.begin(), _bools.end(), [&](const auto& b) { return b.first == parameter; });
  if (found != _bools.end()) {
    // An unchanged value returns early, so setting it every frame doesn't check the transitions
    // again.
    if (found->second == value) return;
    found->second = value;
  } else {
    _bools.emplace_back(std::string(parameter), value);
  }
  FollowTransitions();
}

bool Animator::GetBool(std::string_view parameter) const {
  const auto found = std::find_if(_bools.begin(), _bools.end(), [&](const auto& b) { return b.first == parameter; });
  return found != _bools.end() && found->second;
}

void Animator::FollowTransitions() {
  if (_state == nullptr) return;
  for (const AnimatorTransition& transition : _controller->transitions) {
    // A parameter that was never set reads as false and so matches a transition that waits for
    // false.
    if (transition.from == _state->name && GetBool(transition.parameter) == transition.value) {
      if (const AnimatorState* next = _controller->Find(transition.to)) {
        Enter(*next, 0.0f);
        // At most one transition is taken per call, so transitions that lead back to each other
        // can't loop here.
        return;
      }
    }
  }
}

bool Animator::HasState(int layer, int stateHash) const { return layer == 0 && FindByHash(stateHash) != nullptr; }

int Animator::CurrentStateFullPathHash(int layer) const {
  return layer == 0 && _state != nullptr ? StringToHash(_controller->layer + "." + _state->name) : 0;
}

std::string Animator::CurrentStateFullName(int layer) const {
  return layer == 0 && _state != nullptr ? _controller->layer + "." + _state->name : std::string();
}

float Animator::CurrentNormalizedTime() const {
  SkeletonAnimation* skeleton = Skeleton();
  if (_state == nullptr || skeleton == nullptr || skeleton->GetSkeleton() == nullptr) return 0.0f;
  const eng::Skeleton& s = *skeleton->GetSkeleton();
  const AnimationClipData* clip = s.Data()->FindClip(_state->clip);
  // A missing or zero-length clip counts as finished, which also avoids dividing by zero.
  return clip != nullptr && clip->duration > 0.0f ? s.TrackTime(0) / clip->duration : 1.0f;
}

float Animator::Speed() const {
  SkeletonAnimation* skeleton = Skeleton();
  return skeleton != nullptr && skeleton->GetSkeleton() != nullptr ? skeleton->GetSkeleton()->TimeScale() : 1.0f;
}

void Animator::SetSpeed(float speed) {
  SkeletonAnimation* skeleton = Skeleton();
  // The speed is held by the skeleton alone; without one the call has no effect and Speed reads 1.
  if (skeleton != nullptr && skeleton->GetSkeleton() != nullptr) skeleton->GetSkeleton()->SetTimeScale(speed);
}

}  // namespace eng
