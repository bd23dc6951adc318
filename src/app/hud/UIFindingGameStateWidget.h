#pragma once

#include <memory>

#include "app/widgets/UIWidget.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"

class IGameRequest;

// Shown while matchmaking runs or a custom battle waits for its opponent: the seconds waited so
// far and a cancel button.
class UIFindingGameStateWidget : public UIWidget {
 public:
  enum class Type : int { None = 0, Matchmaking = 1, Custom = 2 };

  // A cancel sooner than this after showing is refused: the server may not have the search yet.
  static constexpr double MinCancelSeconds = 2.0;

  eng::Handle<eng::Text> descText;
  eng::Handle<eng::Text> elapsedTimeText;

  Type GetType() const { return _type; }
  // The game clock when the widget was last shown.
  float StartTime() const { return _startTime; }
  // The stop or withdraw request the last cancel sent; its success hides the widget.
  const std::shared_ptr<IGameRequest>& CancelRequest() const { return _cancelRequest; }

  void OnClickCancel() { Cancel(); }

 protected:
  void OnShow() override;
  void OnHide() override { _type = Type::None; }
  void OnInitialize() override;
  void OnCleanup() override { _listeners.Clear(); }
  void Update() override;

 private:
  void ShowAs(Type type);
  void OnInviteRejected();
  // The player's cancel: refused too soon after showing.
  void Cancel();
  // Stops the matchmaking or destroys the custom battle; the answer hides the widget.
  void Withdraw();

  Type _type = Type::None;
  float _startTime = 0.0f;
  std::shared_ptr<IGameRequest> _cancelRequest;
  EventSubscriptions _listeners;
};
