#pragma once

#include "platform/engine/Component.h"

// Shrinks the bottom row it sits on (the hand or the energy bar, pinned to the bottom centre) about
// its pivot, so that the row fits between the screen's left edge and the bottom right corner's
// buttons on a narrow window; both rows shrink alike, so the bar stays under the cards.
class HandRowScale : public eng::Component {
 public:
  // The number of current slots the row is laid out for.
  int slots = 0;

  // The scale for the parent's present width.
  float Scale() const;

 protected:
  void OnEnable() override { Apply(); }
  // The window may change size while the battle runs.
  void Update() override { Apply(); }

 private:
  void Apply();
};
