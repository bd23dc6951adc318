/*
 * Puts a view into its starting state before its own OnInitialize runs, and looks up its rect
 * transform on first use, adding one if there is none.
 */
#include "app/views/View.h"

#include "platform/engine/GameObject.h"

eng::RectTransform& View::Rect() {
  if (!_transform) {
    _transform = GetComponent<eng::RectTransform>();
    if (!_transform) _transform = &GetGameObject().AddComponent<eng::RectTransform>();
  }
  return *_transform;
}

void View::Initialize() {
  GetGameObject().SetActive(true);
  GetTransform().SetLocalPosition({0.0f, -1080.0f, 0.0f});
  Rect().SetSizeDelta({0.0f, 0.0f});
  OnInitialize();
}
