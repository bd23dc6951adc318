#pragma once

#include <string_view>

#include "app/views/View.h"
#include "foundation/events/EventData.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Subscription.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Protocol {
class ChatNotify;
}

// The lobby's view: the start button, whose label follows matchmaking, the mission and event
// buttons, the chat log, and the way back to the title when the sign-in is lost.
class MainView : public View {
 public:
  // Seconds of the fade-in from the covered start of the main scene.
  float fadeTime = 2.0f;
  eng::Handle<eng::Button> startBattleButton;
  eng::Handle<eng::Text> startBattleButtonText;
  // Shown only while an event mission runs.
  eng::Handle<eng::GameObject> eventMissionBtn;

  ViewType Type() const override { return ViewType::Main; }
  void Refresh() override;
  void OnInitialize() override;
  void OnCleanUp() override;
  void OnShow() override {}
  void OnReady() override;

  void OnClickStartGame();
  void OnClickMission();
  void OnClickEvent();

  // Builds the view's objects under parent (the views' canvas), inactive until initialized.
  static MainView& Create(eng::Transform& parent);

 private:
  void OnFirebaseSignInFailed(const std::string& message);
  void OnLoginSucceed();
  void OnViewChanged(const ViewChangeEventData& change);
  void OnChatReceived(const Protocol::ChatNotify& chat);
  void SetStartButton(std::string_view key, bool interactable);
  void RefreshEventMissionButton();
  eng::Routine AskNameAfter(float seconds);
  static bool HasNoName();

  EventSubscriptions _listeners;
  eng::Subscription _eventMissionTimer;
};
