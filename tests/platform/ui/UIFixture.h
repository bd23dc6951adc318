#pragma once

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/testing/EngineHarness.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/NullRenderer.h"
#include "platform/gfx/OffscreenRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISystem.h"

namespace eng {

// A headless engine with a screen of the given size (null or offscreen) and the UI hooked in.
class UIFixture : public ::testing::Test {
 protected:
  explicit UIFixture(int width = 1920, int height = 1080, bool pixels = false)
      : graphics(pixels ? std::unique_ptr<Renderer2D>(std::make_unique<OffscreenRenderer>(width, height))
                        : std::unique_ptr<Renderer2D>(std::make_unique<NullRenderer>(width, height))) {
    EventSystem::Current().Reset();
  }
  ~UIFixture() override { EventSystem::Current().Reset(); }

  EngineHarness harness;
  Graphics graphics;
  UISystem ui;
};

}  // namespace eng
