#pragma once

#include <typeinfo>
#include <vector>

#include "app/widgets/UIWidget.h"
#include "foundation/singletons/Singleton.h"
#include "platform/engine/Handle.h"

// The main scene's widgets: initializes and hides every widget below it once, and finds them by
// class.
class UIWidgetManager : public Singleton<UIWidgetManager> {
 public:
  // Once: every widget below, inactive ones included, in scene order: Initialize, Hide, keep.
  void Initialize();
  bool IsInitialized() const { return _init; }

  // The first widget whose class is exactly T; null when none is.
  template <class T>
  T* Find() const {
    for (const auto& widget : _widgets) {
      UIWidget* live = widget.Get();
      if (live != nullptr && typeid(*live) == typeid(T)) return static_cast<T*>(live);
    }
    return nullptr;
  }

  std::vector<UIWidget*> Widgets() const;

 protected:
  void OnDestroy() override;

 private:
  bool _init = false;
  std::vector<eng::Handle<UIWidget>> _widgets;
};
