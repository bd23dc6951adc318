/*
 * Chooses the battle context a widget reads and makes instances of templates, registering a
 * template when it is first asked for.
 */
#include "battle/presentation/hud/HudWidgets.h"

#include "battle/simulation/BattleContext.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"

BattleContext* HudWidgets::Resolve(BattleContext* bound) {
  if (bound != nullptr) return bound;
  return BattleContext::HasCurrent() ? &BattleContext::Current() : nullptr;
}

eng::GameObject& HudWidgets::Instantiate(std::string_view templateName, void (*registerTemplate)(),
                                         eng::Transform& parent) {
  const std::string name(templateName);
  auto templ = eng::Resources::Load<eng::Template>(name);
  // A miss means the template is not registered yet, so it is registered and loaded again; a
  // second miss throws.
  if (!templ) {
    registerTemplate();
    templ = eng::Resources::Load<eng::Template>(name);
  }
  if (!templ) throw std::logic_error("no template " + name);
  return eng::Object::Instantiate(*templ, &parent);
}
