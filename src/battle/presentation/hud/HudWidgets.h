#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"

namespace eng {
class Transform;
}  // namespace eng

class BattleContext;

// What the battle's HUD widgets share: they are built from their templates, registered on first
// use, and show the battle of a context bound to them or else the app's current one.
class HudWidgets {
 public:
  // The widget T of a new instance of the template under parent, bound to context.
  template <class T>
  static T& Create(std::string_view templateName, void (*registerTemplate)(), eng::Transform& parent,
                   BattleContext* context) {
    eng::GameObject& object = Instantiate(templateName, registerTemplate, parent);
    T* widget = object.GetComponent<T>();
    if (widget == nullptr) throw std::logic_error(std::string(templateName) + " holds no widget of its kind");
    widget->SetContext(context);
    return *widget;
  }

  // The bound context, else the app's current one; null when there is none.
  static BattleContext* Resolve(BattleContext* bound);

 private:
  static eng::GameObject& Instantiate(std::string_view templateName, void (*registerTemplate)(), eng::Transform& parent);
};
