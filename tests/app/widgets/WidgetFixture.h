#pragma once

#include <string>
#include <vector>

#include "app/widgets/UIFxPool.h"
#include "app/widgets/UISound.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/UIFixture.h"

// A headless UI on a 1920x1080 screen (one canvas unit per pixel) that hears the UI sounds.
class WidgetFixture : public eng::UIFixture {
 protected:
  WidgetFixture() {
    UISound::SetPlayer([this](const std::string& key) { sounds.push_back(key); });
  }
  ~WidgetFixture() override { UISound::SetPlayer(nullptr); }

  // The screen point of a canvas position from the centre.
  static eng::Vector2 At(float x, float y) { return {960.0f + x, 540.0f + y}; }
  void Tap(float x, float y) {
    pointer.Tap(At(x, y));
    harness.Step();
  }

  // An object under parent that wakes only once `fill` has set its fields, as a template's would.
  template <class Fill>
  static eng::GameObject& Build(const std::string& name, eng::Transform* parent, Fill fill) {
    eng::GameObject& object = eng::GameObject::Create(name, parent);
    object.SetActive(false);
    fill(object);
    object.SetActive(true);
    return object;
  }

  eng::Canvas& canvas = eng::UIBuilder::CreateCanvas("canvas");
  eng::PointerDriver pointer;
  std::vector<std::string> sounds;
};
