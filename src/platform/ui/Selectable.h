#pragma once

#include "platform/engine/Handle.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

namespace eng {

// Base of the widgets a pointer operates. It tints its target graphic by state: normal, pressed,
// disabled; a CanvasGroup above that is not interactable disables it too.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool on) { _interactable = on; }
  // Interactable here and in every canvas group above.
  bool IsInteractable() const;
  Graphic* TargetGraphic() const { return _target.Get(); }
  void SetTargetGraphic(Graphic* graphic) { _target = graphic; }
  bool IsPressed() const { return _pressed; }

  Color normalColor = Color::white;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  Handle<Graphic> _target;
  bool _interactable = true;
  bool _pressed = false;
};

}  // namespace eng
