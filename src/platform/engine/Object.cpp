/*
 * Ends an object's life and forwards scene-wide requests to the world held in the engine state.
 * Ending runs again from the destructor, where a second pass finds no subscriptions left and
 * changes nothing.
 */
#include "platform/engine/Object.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/detail/EngineState.h"

namespace eng {

Object::~Object() { EndLife(); }

void Object::Own(Subscription subscription) { _owned.push_back(std::move(subscription)); }

void Object::EndLife() {
  // Set before anything is disposed: a subscription added to this object by a cancel callback is
  // then cancelled at once by AddTo instead of being stored.
  _destroyed = true;
  // Disposing may run code that owns more; take the list first.
  std::vector<Subscription> owned;
  owned.swap(_owned);
  owned.clear();
  // Comes last, so handles to this object still read it while the cancel callbacks run.
  _lifetime.End();
}

void Object::Destroy(Object* object) {
  if (object) detail::State().world.ScheduleDestroy(*object);
}

void Object::DontDestroyOnLoad(Object& object) {
  if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
    detail::State().world.DontDestroyOnLoad(*gameObject);
  } else if (auto* component = dynamic_cast<Component*>(&object)) {
    detail::State().world.DontDestroyOnLoad(component->GetGameObject());
  }
}

GameObject& Object::Instantiate(const Template& original, Transform* parent) {
  return detail::State().world.Instantiate(original, parent);
}

namespace detail {

void VisitComponents(bool includeInactive, const std::function<bool(Component&)>& visit) {
  State().world.VisitComponents(includeInactive, visit);
}

}  // namespace detail
}  // namespace eng
