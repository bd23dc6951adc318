/*
 * Builds the lobby screen and ties it to the event bus. Create makes the buttons and hands their
 * handles to the view; OnInitialize subscribes to the events that relabel the start button, add
 * chat lines, reload the lobby's data or report a lost sign-in, and OnCleanUp drops those
 * subscriptions. Clicks and reloads go out through ScreenLinks, so the view asks for popups and
 * requests without building them itself. The start button's state is not stored: the latest
 * matchmaking event decides its label and whether it can be pressed.
 */
#include "app/views/MainView.h"

#include <exception>

#include "app/hud/UIBadge.h"
#include "app/hud/UITutorialGuide.h"
#include "app/ui/Palette.h"
#include "app/ui/ScreenLinks.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIMessagePopup.h"
#include "app/ui/UIPopupLook.h"
#include "app/views/ViewManager.h"
#include "app/widgets/UITapFeedback.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "foundation/utils/Tutorial.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/core/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Timers.h"
#include "platform/ui/UIBuilder.h"

namespace {
constexpr std::string_view GameStartKey = "CONTEXT_GAME_START";
}  // namespace

// A missing session gives false, so the name question waits until there is a session that reports
// an empty name.
bool MainView::HasNoName() {
  const Session* session = Session::Instance();
  return session && session->IsEmptyName();
}

void MainView::OnInitialize() {
  EventBus& bus = EventBus::Instance();
  // Dropping earlier subscriptions first keeps a repeated call from handling the same event twice.
  _listeners.Clear();
  _listeners.Add(bus.firebaseSignInFailed.Subscribe([this](const std::string& m) { OnFirebaseSignInFailed(m); }));
  _listeners.Add(bus.loginSucceed.Subscribe([this] { OnLoginSucceed(); }));
  _listeners.Add(bus.viewChanged.Subscribe([this](const ViewChangeEventData& change) { OnViewChanged(change); }));
  _listeners.Add(bus.chatReceived.Subscribe([this](const Protocol::ChatNotify& chat) { OnChatReceived(chat); }));
  _listeners.Add(bus.matchmakingStarted.Subscribe([this] { SetStartButton("CONTEXT_FINDING_OPPONENT", false); }));
  _listeners.Add(bus.customBattleCreated.Subscribe([this] { SetStartButton("CONTEXT_WAITING_OPPONENT", false); }));
  // Together with the two subscriptions below, five events end the waiting state and bring back
  // the start label with a pressable button. A new way out of matchmaking needs the same reset, or
  // the button would stay disabled.
  for (PlainEvent* idle : {&bus.matchmakingStopped, &bus.customBattleDestroyed, &bus.disconnected}) {
    _listeners.Add(idle->Subscribe([this] { SetStartButton(GameStartKey, true); }));
  }
  _listeners.Add(bus.matchmakingSucceed.Subscribe([this] { SetStartButton(GameStartKey, true); }));
  _listeners.Add(bus.matchmakingCanceled.Subscribe([this] { SetStartButton(GameStartKey, true); }));

  // Tied to the object, so it runs while the view is parked or hidden too.
  eng::Timers::Interval(1.0, [this] { RefreshEventMissionButton(); }).AddTo(GetGameObject());
}

// The view manager can call this twice around a scene change, so what is done here must bear
// repeating.
void MainView::OnCleanUp() {
  _listeners.Clear();
  ScreenLinks::Run(ScreenLinks::clearChat, "the chat log");
}

void MainView::RefreshEventMissionButton() {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  const Session* session = Session::Instance();
  // Until the balance tables are loaded and a session exists the button keeps its state, which is
  // hidden after Create. The one-second timer then tries again.
  if (!balance || !balance->IsLoaded() || !session) return;
  if (eng::GameObject* button = eventMissionBtn.Get()) {
    // The server's tick decides, not the device's clock, so a wrong local time does not show or
    // hide the button.
    button->SetActive(balance->ExistsActiveEventMission(session->GetCurrentServerTick()));
  }
}

void MainView::OnReady() {
  ScreenLinks::Run(ScreenLinks::fade, "the screen fader", 0.0f, fadeTime);
  // With the default fadeTime of 2 seconds the wait is 0.4 seconds, so the name question comes
  // while the fade is still running.
  StartCoroutine(AskNameAfter(0.2f * fadeTime));
}

eng::Routine MainView::AskNameAfter(float seconds) {
  co_await eng::WaitForSeconds(seconds);
  // The name is checked after the wait, so one that was set in the meantime suppresses the popup.
  if (HasNoName()) ScreenLinks::Run(ScreenLinks::nameChangePopup, "the name change popup");
}

// Reached by two ways: the view manager calls it after a login while this view is current, and
// OnViewChanged calls it when the lobby becomes the current view.
void MainView::Refresh() { ScreenLinks::Run(ScreenLinks::enterMainView, "the main view request"); }

void MainView::OnViewChanged(const ViewChangeEventData& change) {
  // ViewManager::ChangeView raises this event before it shows the view and starts the slide, so
  // the request goes out ahead of the movement.
  if (change.next == ViewType::Main) Refresh();
}

void MainView::OnLoginSucceed() {
  if (HasNoName()) ScreenLinks::Run(ScreenLinks::nameChangePopup, "the name change popup");
}

void MainView::OnChatReceived(const Protocol::ChatNotify& chat) {
  ScreenLinks::Run<const Protocol::ChatNotify&>(ScreenLinks::addChat, "the chat log", chat);
}

// Label and button are handled separately, so an empty handle to one does not stop the other from
// being updated. The text is looked up at the call and then stays until the next one.
void MainView::SetStartButton(std::string_view key, bool interactable) {
  if (eng::Text* label = startBattleButtonText.Get()) label->SetText(Localization::Current().Get(key));
  if (eng::Button* button = startBattleButton.Get()) button->SetInteractable(interactable);
}

void MainView::OnClickStartGame() {
  ScreenLinks::Run(ScreenLinks::gameModePopup, "the game mode popup");
  // The tutorial step completes with the click itself, whether or not a mode is chosen in the
  // popup afterwards.
  EventBus::Instance().tutorialCompleted.Raise(static_cast<int>(TutorialType::GameStart));
}

void MainView::OnClickMission() { ScreenLinks::Run(ScreenLinks::missionPopup, "the mission popup"); }

void MainView::OnClickEvent() { ScreenLinks::Run(ScreenLinks::eventMissionListPopup, "the event mission popup"); }

void MainView::OnFirebaseSignInFailed(const std::string& message) {
  // Captures nothing of the view, so the popup's callback does not depend on the view still
  // existing when the answer comes. The connection is dropped before the scene change.
  const auto leave = [] {
    GameClient::Instance().Disconnect();
    ViewManager::ChangeScene("bootstrap");
  };
  try {
    // The result is ignored: whatever the answer, it leads back to the title.
    UIMessagePopup::Confirm(Localization::Current().GetFormat("ERROR_SIGNEDOUT", message),
                            [leave](UIMessagePopup::Result) { leave(); });
  } catch (const std::exception& e) {
    // Signed out with no way to tell: still leave, or the session would go on without an account.
    eng::Log::Platform(eng::LogLevel::Error, std::string("the sign-out notice failed: ") + e.what());
    leave();
  }
}

// Builds the objects and fills the view's handles; nothing is subscribed yet. The view must sit
// below the ViewManager's object before ViewManager::Initialize runs, because that is where views
// are collected.
MainView& MainView::Create(eng::Transform& parent) {
  eng::RectTransform& rect = eng::UIBuilder::CreateRect("MainView", parent);
  rect.Stretch();
  eng::GameObject& object = rect.GetGameObject();
  // Stays off until View::Initialize turns it on.
  object.SetActive(false);
  MainView& view = object.AddComponent<MainView>();
  // The click handlers hold this handle instead of a reference, so a click that arrives after the
  // view is destroyed does nothing.
  const eng::Handle<MainView> self(view);

  // Battle in the middle just above the bottom menu; Missions, and Event over it, in the corner
  // beside it. The lobby's ground stays open above them.
  constexpr eng::Vector2 StartSize{560.0f, 150.0f};
  constexpr eng::Vector2 SideSize{240.0f, 110.0f};
  // Shared by the start and mission buttons, which puts both one gap above the bottom bar.
  const float above = ScreenZones::BottomBarHeight + ScreenZones::Gap;
  eng::Button& start = UIPopupLook::TextButton(rect.GetTransform(), "StartBattleButton", {}, StartSize,
                                               Localization::Current().Get(GameStartKey), Palette::Action, [self] {
                                                 if (self) self->OnClickStartGame();
                                               });
  ScreenZones::Pin(*start.GetComponent<eng::RectTransform>(), ScreenZones::Bottom, {0.0f, above}, StartSize);
  UITapFeedback::Place(start.GetGameObject(), UIButtonSound::Type::Big);
  // The guide is 20 units larger than the button both ways, 580 by 170 around 560 by 150.
  UITutorialGuide::Place(start.GetTransform(), TutorialType::GameStart, StartSize + eng::Vector2(20.0f, 20.0f));
  view.startBattleButton = start;
  // SetStartButton rewrites the label through this handle.
  view.startBattleButtonText = start.GetGameObject().GetComponentInChildren<eng::Text>(true);
  eng::Button& mission = UIPopupLook::TextButton(rect.GetTransform(), "MissionButton", {}, SideSize,
                                                 Localization::Current().Get("CONTEXT_MISSION"), Palette::Confirm, [self] {
                                                   if (self) self->OnClickMission();
                                                 });
  ScreenZones::Pin(*mission.GetComponent<eng::RectTransform>(), ScreenZones::BottomRight, {-ScreenZones::Gap, above},
                   SideSize);
  UIBadge::PlaceOnCorner(mission.GetTransform(), BadgeType::CompletableMission);
  eng::Button& event = UIPopupLook::TextButton(rect.GetTransform(), "EventMissionButton", {}, SideSize,
                                               Localization::Current().Get("CONTEXT_EVENT_MISSION"), Palette::Event, [self] {
                                                 if (self) self->OnClickEvent();
                                               });
  // Uses the same pin as the mission button, raised by that button's height of 110 plus one gap,
  // so the two stack with a gap between them. Changing SideSize moves this one along.
  ScreenZones::Pin(*event.GetComponent<eng::RectTransform>(), ScreenZones::BottomRight,
                   {-ScreenZones::Gap, above + SideSize.y + ScreenZones::Gap}, SideSize);
  UIBadge::PlaceOnCorner(event.GetTransform(), BadgeType::CompletableEventMission);
  // Hidden until RefreshEventMissionButton first finds an active event mission.
  event.GetGameObject().SetActive(false);
  view.eventMissionBtn = event.GetGameObject();
  return view;
}
