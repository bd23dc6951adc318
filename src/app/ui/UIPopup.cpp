#include "app/ui/UIPopup.h"

#include "platform/engine/GameObject.h"

void UIPopup::Close() {
  if (_closed) return;
  _closed = true;
  // Taken out first: the callback may set a new one or show another popup.
  auto callback = std::move(_callback);
  _callback = nullptr;
  const eng::LifetimeToken alive = Lifetime();
  if (callback) callback();
  if (!alive) return;  // the callback left the scene
  if (IsActiveAndEnabled()) {
    StartCoroutine(DestroyNextFrame());
  } else {
    eng::Object::Destroy(GetGameObject());
  }
}

UIPopup& UIPopup::OnClose(std::function<void()> callback) {
  _callback = std::move(callback);
  return *this;
}

void UIPopup::CloseByBackground() {
  if (closeWhenClickBackground) Close();
}

eng::Routine UIPopup::DestroyNextFrame() {
  co_await eng::NextFrame();
  eng::Object::Destroy(GetGameObject());
}
