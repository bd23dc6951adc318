/*
 * Turns lobby events into things shown over the avatars, and clicks into walking targets.
 * OnInitialize subscribes to the event bus; view changes then show or hide the area, and OnShow
 * starts the interval that drains the chat queue. Chat lines wait in that queue for
 * ProcessChatQueue, while emotes skip it; both end in PlayBalloon, which animates the balloon and
 * then destroys it.
 */
#include "app/lobby/UILobbyArea.h"

#include <utility>

#include "app/lobby/Avatar.h"
#include "app/lobby/Lobby.h"
#include "app/lobby/LobbyWalkArea.h"
#include "app/lobby/UIAvatarNameTag.h"
#include "app/lobby/UIChatBalloon.h"
#include "app/lobby/UIEmoteBalloon.h"
#include "app/widgets/UIFxPool.h"
#include "foundation/events/EventBus.h"
#include "foundation/presentation/FxTable.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Timers.h"
#include "platform/engine/Transform.h"
#include "platform/gfx/Camera.h"
#include "platform/ui/CanvasGroup.h"

void UILobbyArea::OnInitialize() {
  EventBus& bus = EventBus::Instance();
  // Drops what an earlier initialization added, so that no handler is called twice for one event.
  _events.Clear();
  _events.Add(bus.viewChanged.Subscribe<&UILobbyArea::OnViewChanged>(this));
  _events.Add(bus.avatarCreated.Subscribe<&UILobbyArea::OnAvatarCreated>(this));
  _events.Add(bus.avatarSaid.Subscribe<&UILobbyArea::OnAvatarSaid>(this));
  _events.Add(bus.avatarEmoteUsed.Subscribe<&UILobbyArea::OnAvatarEmoteUsed>(this));
  // The lobby may have made avatars (the own one on entering) before the HUD was set up.
  if (const Lobby* lobby = Lobby::Instance()) {
    for (Avatar* avatar : lobby->Avatars()) OnAvatarCreated(*avatar);
  }
}

void UILobbyArea::OnCleanup() {
  _events.Clear();
  _chatQueueProcessor.Dispose();
}

void UILobbyArea::OnShow() {
  // A running interval is stopped first, so two shows without a hide still leave a single timer
  // taking chats.
  _chatQueueProcessor.Dispose();
  _chatQueueProcessor = eng::Timers::Interval(ChatQueuePeriod, [this] { ProcessChatQueue(); });
}

void UILobbyArea::OnHide() { _chatQueueProcessor.Dispose(); }

void UILobbyArea::OnViewChanged(const ViewChangeEventData& change) {
  if (change.next == ViewType::Main) {
    Show();
  } else {
    Hide();
  }
}

void UILobbyArea::OnPointerClick(eng::PointerEventData& data) { Touch(data.position); }

void UILobbyArea::Touch(eng::Vector2 screen) {
  const eng::Camera* camera = eng::Camera::Main();
  if (!camera) return;
  const eng::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  eng::Vector3 point;
  if (!LobbyWalkArea::Raycast({world.x, world.y}, point)) return;
  EventBus::Instance().lobbyTouched.Raise(point);

  // The walking target is already raised by now; a missing table or effect costs only the visual.
  const FxTable* table = FxTable::Instance();
  if (!table) return;
  UIFxPool& pool = UIFxPool::Current();
  eng::GameObject* fx = pool.Spawn(table->touch, eng::Vector3::one);
  if (!fx) return;
  fx->GetTransform().SetPosition(point);
  eng::Handle<eng::GameObject> spawned(fx);
  eng::Timers::After(TouchFxSeconds, [spawned] {
    if (eng::GameObject* instance = spawned.Get()) UIFxPool::Current().Return(*instance);
  }).AddTo(*fx);
}

void UILobbyArea::OnAvatarCreated(Avatar& avatar) {
  if (!avatarNameTemplate) return;
  eng::GameObject& tag = eng::Object::Instantiate(*avatarNameTemplate, &GetTransform());
  if (auto* nameTag = tag.GetComponent<UIAvatarNameTag>()) nameTag->Initialize(avatar);
}

// Lines are queued even while the area is hidden and its timer stopped. They wait for the next
// OnShow and then leave one per tick, so ten of them take about a second.
void UILobbyArea::OnAvatarSaid(const AvatarChatEventData& chat) { _chatEventQueue.push_back({chat.avatar, chat.msg}); }

void UILobbyArea::OnAvatarEmoteUsed(const AvatarEmoteEventData& emote) {
  // Unlike a chat line, an emote that arrives while the area is inactive is dropped, not kept for
  // later.
  if (!GetGameObject().ActiveInHierarchy() || !emote.avatar || !emoteTemplate) return;
  eng::GameObject& balloon = eng::Object::Instantiate(*emoteTemplate, &GetTransform());
  auto* shown = balloon.GetComponent<UIEmoteBalloon>();
  if (!shown) return;
  shown->Initialize(*emote.avatar, emote.type);
  PlayBalloon(balloon, shown->FadeGroup());
}

void UILobbyArea::ProcessChatQueue() {
  if (_chatEventQueue.empty()) return;
  // Taken off the queue before the checks, so a line whose avatar is gone or disabled is dropped
  // instead of holding up those behind it. It still uses up its tick.
  QueuedChat chat = std::move(_chatEventQueue.front());
  _chatEventQueue.pop_front();
  Avatar* avatar = chat.avatar.Get();
  if (!GetGameObject().ActiveInHierarchy() || !avatar || !avatar->Enabled() || !chatBalloonTemplate) return;
  eng::GameObject& balloon = eng::Object::Instantiate(*chatBalloonTemplate, &GetTransform());
  auto* shown = balloon.GetComponent<UIChatBalloon>();
  if (!shown) return;
  // Initialize sets the scale to one, so it has to run before the punch animates that scale.
  shown->Initialize(*avatar, chat.msg);
  PlayBalloon(balloon, shown->FadeGroup());
}

void UILobbyArea::PlayBalloon(eng::GameObject& balloon, eng::CanvasGroup* fadeGroup) {
  eng::Handle<eng::GameObject> target(balloon);
  eng::Sequence sequence = eng::Tweens::NewSequence();
  sequence.Append(eng::Tweens::PunchScale(balloon.GetTransform(), {BalloonPunch, BalloonPunch, BalloonPunch},
                                          BalloonPunchSeconds, 10, 1.0f));
  sequence.AppendInterval(BalloonStaySeconds);
  if (fadeGroup) {
    sequence.Append(eng::Tweens::Fade(*fadeGroup, 0.0f, BalloonFadeSeconds));
  } else {
    // Without a group to fade, the balloon waits just as long: 0.2 + 1.0 + 0.5 = 1.7 s either way.
    sequence.AppendInterval(BalloonFadeSeconds);
  }
  sequence.AppendCallback([target] { eng::Object::Destroy(target.Get()); });
  sequence.SetTarget(balloon);
}
