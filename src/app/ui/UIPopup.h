#pragma once

#include <functional>

#include "app/ui/Palette.h"
#include "platform/engine/Component.h"
#include "platform/gfx/Color.h"

// Base of every dialog. A popup is made by UIPopupManager from its template, lives until Close,
// and is destroyed one frame after that, so a button handler may close its own popup.
class UIPopup : public eng::Component {
 public:
  // Template settings: the dimmed background behind the popup, its tint, and whether a tap on it
  // dismisses the popup.
  bool useDefaultBackground = true;
  bool useCustomBackgroundColor = false;
  eng::Color customBackgroundColor = Palette::Dim;
  bool closeWhenClickBackground = true;

  // Closes once: marks the popup closed, runs the close callback, and destroys the popup's object
  // in the next frame. Later calls do nothing.
  void Close();
  // The one close callback; replaces an earlier one.
  UIPopup& OnClose(std::function<void()> callback);
  void CloseByBackground();
  bool IsClosed() const { return _closed; }

 private:
  eng::Routine DestroyNextFrame();

  std::function<void()> _callback;
  bool _closed = false;
};
