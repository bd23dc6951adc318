/*
 * Keeps the shared list of top-level tweens and advances the live ones once per frame from a hook
 * on the engine. Add puts a tween in _tweens, or in _added while Update is walking _tweens, and
 * Update merges the two lists at its end. Killing marks a tween as killed; its entry goes when
 * Update finishes, or at once when KillAll runs outside Update. Killed and nested tweens are
 * passed over by steps, kills and queries alike.
 */
#include "platform/anim/TweenManager.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/detail/Report.h"

namespace eng {

namespace {

// Lives inside the frame hook: when the engine's hooks go, so does this, and the manager lets the
// tweens of that engine go with them.
struct HookGuard {
  TweenManager* manager;
  bool* hooked;
  ~HookGuard() {
    *hooked = false;
    manager->KillAll();
  }
};

}  // namespace

TweenManager& TweenManager::Instance() {
  static TweenManager manager;
  return manager;
}

void TweenManager::EnsureHooked() {
  if (_hooked) {
    return;
  }
  Engine* engine = Engine::TryInstance();
  if (engine == nullptr) {
    return;
  }
  auto guard = std::make_shared<HookGuard>(HookGuard{this, &_hooked});
  _hook = engine->AddFrameHook(FrameStage::Tweens, [this, guard] { Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });
  _hooked = true;
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
  EnsureHooked();
  (_updating ? _added : _tweens).push_back(std::move(tween));
}

void TweenManager::Step(detail::TweenCore& tween, float deltaTime, float unscaledDeltaTime) {
  if (tween.TargetGone()) {
    tween.killed = true;  // its target is destroyed: nothing left to animate, nothing to call
    return;
  }
  const double step = tween.unscaled ? unscaledDeltaTime : deltaTime;
  // A negative step counts as zero, so a tween is not moved backwards. When Goto returns true the
  // tween is finished here and gets marked for removal.
  if (tween.Goto(tween.elapsed + std::max(0.0, step))) {
    tween.killed = true;
  }
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  _updating = true;
  for (std::size_t i = 0; i < _tweens.size(); ++i) {
    // The copy keeps the tween alive through its own step, whatever its callbacks do to other
    // handles. The index loop stays valid because Add writes to _added while _updating is set.
    const std::shared_ptr<detail::TweenCore> tween = _tweens[i];
    if (tween->killed || tween->nested) continue;
    try {
      Step(*tween, deltaTime, unscaledDeltaTime);
    } catch (...) {
      tween->killed = true;
      // An id of 0 means the tween has none: the report then says "tween", while id 7 gives "tween
      // 7".
      detail::ReportCurrentException("tween" + (tween->id != 0 ? " " + std::to_string(tween->id) : std::string()));
    }
  }
  _updating = false;
  std::erase_if(_tweens, [](const auto& tween) { return tween->killed || tween->nested; });
  for (auto& tween : _added) {
    // A tween added during the loop may have been killed or nested before the loop ended; such a
    // one never reaches _tweens.
    if (!tween->killed && !tween->nested) _tweens.push_back(std::move(tween));
  }
  _added.clear();
}

// Searches both lists and kills through a Tween handle. The result counts the matches collected up
// front, so it includes one that an earlier match's completion has already killed.
template <class Match>
int TweenManager::KillWhere(Match match, bool complete) {
  // Copies first: completions may start or kill tweens.
  std::vector<std::shared_ptr<detail::TweenCore>> found;
  for (const auto* list : {&_tweens, &_added}) {
    for (const auto& tween : *list) {
      if (!tween->killed && !tween->nested && match(*tween)) found.push_back(tween);
    }
  }
  for (const auto& tween : found) {
    Tween(tween).Kill(complete);
  }
  return static_cast<int>(found.size());
}

int TweenManager::Kill(int id, bool complete) {
  // Tweens without an id carry 0, so matching on 0 would kill all of them.
  if (id == 0) return 0;
  return KillWhere([id](const detail::TweenCore& tween) { return tween.id == id; }, complete);
}

int TweenManager::Kill(const Object& target, bool complete) {
  return KillWhere([&target](const detail::TweenCore& tween) { return tween.Targets(&target); }, complete);
}

void TweenManager::KillAll(bool complete) {
  KillWhere([](const detail::TweenCore&) { return true; }, complete);
  // During Update the lists must keep their entries, since the loop is indexing _tweens. The
  // tweens are then only marked, and Update erases them.
  if (!_updating) {
    _tweens.clear();
    _added.clear();
  }
}

bool TweenManager::IsTweening(int id) const {
  if (id == 0) return false;
  for (const auto* list : {&_tweens, &_added}) {
    for (const auto& tween : *list) {
      if (!tween->killed && !tween->nested && !tween->completed && tween->id == id) return true;
    }
  }
  return false;
}

// Asks TargetsDeep, where Kill asks Targets, so an object can count as tweening here without Kill
// finding a match for it.
bool TweenManager::IsTweening(const Object& target) const {
  for (const auto* list : {&_tweens, &_added}) {
    for (const auto& tween : *list) {
      if (!tween->killed && !tween->nested && !tween->completed && tween->TargetsDeep(&target)) return true;
    }
  }
  return false;
}

int TweenManager::ActiveCount() const {
  int count = 0;
  for (const auto* list : {&_tweens, &_added}) {
    for (const auto& tween : *list) {
      count += !tween->killed && !tween->nested && !tween->completed ? 1 : 0;
    }
  }
  return count;
}

}  // namespace eng
