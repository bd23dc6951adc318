#pragma once

#include <memory>
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/engine/Subscription.h"

namespace eng {

// Runs every tween, once per frame, in the engine's tween stage (after routines and timers), with
// the frame's scaled or unscaled step. Tweens made while it runs start in the next frame. Each
// tween runs in its own guard: one that throws is reported and killed, the rest go on. Tweens end
// with the engine that ran them.
class TweenManager {
 public:
  static TweenManager& Instance();

  // Takes a new top-level tween and makes sure the frame loop runs the manager.
  void Add(std::shared_ptr<detail::TweenCore> tween);
  // One step of every tween; the frame hook calls it with Time's steps. Tests without an engine
  // may call it themselves.
  void Update(float deltaTime, float unscaledDeltaTime);

  // Kills the tweens with that id, or those whose target is that object; with complete they jump
  // to their end and run their completions first. Returns how many were killed.
  int Kill(int id, bool complete = false);
  int Kill(const Object& target, bool complete = false);
  void KillAll(bool complete = false);

  // An active tween with that id, or one that animates that object (also inside a sequence).
  bool IsTweening(int id) const;
  bool IsTweening(const Object& target) const;
  // Active top-level tweens and sequences.
  int ActiveCount() const;

 private:
  TweenManager() = default;
  void EnsureHooked();
  void Step(detail::TweenCore& tween, float deltaTime, float unscaledDeltaTime);
  template <class Match>
  int KillWhere(Match match, bool complete);

  std::vector<std::shared_ptr<detail::TweenCore>> _tweens;
  std::vector<std::shared_ptr<detail::TweenCore>> _added;
  bool _updating = false;
  bool _hooked = false;
  Subscription _hook;
};

}  // namespace eng
