/*
 * Forwards component calls to the engine's world and routine scheduler, which keep the enabled
 * state and routines consistent; all but Name throw std::logic_error when no engine is running.
 */
#include "platform/engine/Component.h"

#include "platform/engine/detail/EngineState.h"

namespace eng {

const std::string& Component::Name() const { return _gameObject->Name(); }

void Component::SetEnabled(bool enabled) { detail::State().world.SetEnabled(*this, enabled); }

Coroutine Component::StartCoroutine(Routine routine) {
  return detail::State().routines.Start(*this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& coroutine) { detail::State().routines.Stop(*this, coroutine); }

void Component::StopAllCoroutines() { detail::State().routines.StopAll(*this); }

}  // namespace eng
