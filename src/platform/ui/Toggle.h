#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace eng {

// An on/off switch: a tap flips it and raises onValueChanged with the new value; its graphic (the
// check mark) shows while on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<bool> onValueChanged;

  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Graphic* CheckGraphic() const { return _graphic.Get(); }
  void SetCheckGraphic(Graphic* graphic);

  void OnPointerClick(PointerEventData& data) override;

 private:
  void Show();

  Handle<Graphic> _graphic;
  bool _isOn = false;
};

}  // namespace eng
