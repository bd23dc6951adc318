#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/NetFormat.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Template.h"
#include "platform/math/Vector2.h"
#include "protocol.pb.h"

// Toasts: short texts that pop, rise and fade above everything. Texts queue and start at most one
// every half second of real time; an equal text already waiting is not queued twice. One per
// scene; without one, Show does nothing.
class UIAlerter : public eng::Component {
 public:
  static constexpr std::string_view TemplateName = "UI/Toast";
  static constexpr double Interval = 0.5;
  // The built-in toast's size.
  static constexpr float ToastWidth = 1100.0f;
  static constexpr float ToastHeight = 110.0f;
  static constexpr float ToastPadding = 30.0f;
  // How far a toast rises before it fades.
  static constexpr float Rise = 200.0f;

  // A fade group with a text somewhere below it; the built-in "UI/Toast" when not set.
  std::shared_ptr<const eng::Template> toastTemplate;

  // The text of key; with 1 to 5 arguments the text is their format. A text that does not format
  // is dropped.
  static void Show(std::string_view key, std::vector<eng::FormatArg> args = {});
  static void Show(Protocol::ResponseCode code);
  static void Show(Protocol::ResponseCode code, std::string context);

  static UIAlerter* Instance();

  // Texts waiting, first in first out.
  const std::deque<std::string>& Queue() const { return _queue; }
  void Enqueue(std::string text);

  static void RegisterTemplate();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  eng::Routine RunQueue();
  void ShowToast(const std::string& text);
  // Where the toast starts (x) and how far it rises (y), in the layer's units, so that its whole
  // way keeps clear of the fixed pieces the lobby shows (the chat overlay's rows).
  eng::Vector2 BesideFixedPieces(eng::GameObject& toast) const;

  std::vector<eng::Handle<eng::GameObject>> _pool;
  std::deque<std::string> _queue;

  static inline eng::Handle<UIAlerter> _instance;
};
