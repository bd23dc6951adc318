/*
 * Decides whether input is blocked, by which of two blockers and with what message. Bus events add
 * and remove tasks or just call Refresh, which works out the whole state again from the task list
 * and the source. Pending tasks come first, then a connection being made, then a locked request.
 * The source is an interface, filled with the scene's game client when none was given, and Create
 * builds the blockers in the order Refresh indexes them.
 */
#include "app/ui/UILoading.h"

#include <algorithm>

#include "app/ui/Palette.h"
#include "app/ui/ScreenZones.h"
#include "app/ui/UIPopupLook.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/GameClientRequests.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIBuilder.h"

namespace {

// The scene's client and its request pipeline, looked up without making them: a scene without a
// connection blocks nothing.
class GameClientSource final : public UILoading::Source {
 public:
  ConnectionStates ConnectionState() override {
    GameClient* client = Singleton<GameClient>::Instance();
    // Without a client this reads as disconnected, for which Refresh shows nothing.
    return client ? client->ConnectionState() : ConnectionStates::Disconnected;
  }
  bool IsRequestLocked() override {
    const GameClientRequests* requests = Singleton<GameClientRequests>::Instance();
    return requests && requests->IsRequestLocked();
  }
  EventType ProcessingRequest() override {
    const GameClientRequests* requests = Singleton<GameClientRequests>::Instance();
    return requests ? requests->ProcessingRequest() : EventType::None;
  }
  std::int64_t ElapsedTimeFromRequestLocked() override {
    const GameClientRequests* requests = Singleton<GameClientRequests>::Instance();
    return requests ? requests->ElapsedTimeFromRequestLocked() : 0;
  }
};

std::string TaskName(UILoading::Task task) {
  switch (task) {
    case UILoading::Task::Firebase:
      return "Firebase";
    case UILoading::Task::Ad:
      return "Ad";
    case UILoading::Task::None:
      break;
  }
  return "None";
}

std::string RequestMessage(EventType type) {
  const Localization& texts = Localization::Current();
  std::string key = "LOADING_";
  // Name throws for a type it does not know; Refresh runs every frame and must not fail over a
  // missing name.
  try {
    key += EventTypeExtensions::Name(type);
  } catch (const std::out_of_range&) {
    key.clear();
  }
  // An event type without a loading text of its own gets the default one.
  return texts.Contains(key) ? texts.Get(key) : texts.Get("LOADING_Default");
}

}  // namespace

void UILoading::Awake() {
  if (!source) source = std::make_shared<GameClientSource>();
  EventBus& bus = EventBus::Instance();
  for (PlainEvent* event : {&bus.connectStarted, &bus.connectSucceed, &bus.connectFailed, &bus.disconnected,
                            &bus.loginStarted}) {
    // The callbacks hold a bare this, so the subscriptions must not outlive the component;
    // OnDestroy clears them.
    _listeners.Add(event->Subscribe([this] { Refresh(); }));
  }
  _listeners.Add(bus.loginSucceed.Subscribe([this] { Refresh(); }));
  _listeners.Add(bus.requestQueued.Subscribe([this] { Refresh(); }));
  _listeners.Add(bus.requestProcessed.Subscribe([this] { Refresh(); }));
  _listeners.Add(bus.firebaseAsyncWorkStarted.Subscribe([this] { AddTask(Task::Firebase); }));
  _listeners.Add(bus.firebaseAsyncWorkEnded.Subscribe([this] { RemoveTask(Task::Firebase); }));
  _listeners.Add(bus.googleAdmobStarted.Subscribe([this] { AddTask(Task::Ad); }));
  _listeners.Add(bus.googleAdmobEnded.Subscribe([this] { RemoveTask(Task::Ad); }));
}

void UILoading::OnDestroy() { _listeners.Clear(); }

void UILoading::AddTask(Task task) {
  // Duplicates are kept on purpose of counting: a task started twice must also end twice before it
  // stops blocking.
  _tasks.push_back(task);
  Refresh();
}

void UILoading::RemoveTask(Task task) {
  // Removes one entry, the oldest of its kind: from Firebase, Ad, Firebase it leaves Ad, Firebase,
  // and the message becomes the one for Ad. An end without a start removes nothing.
  if (auto found = std::find(_tasks.begin(), _tasks.end(), task); found != _tasks.end()) _tasks.erase(found);
  Refresh();
}

void UILoading::Refresh() {
  const Localization& texts = Localization::Current();
  // Tasks and connecting use the main blocker; only a fresh request changes this.
  std::size_t index = 0;
  std::string message;
  _loading = false;
  // While a task is pending the source is not asked at all, so the oldest task's message hides any
  // connection or request message.
  if (!_tasks.empty()) {
    _loading = true;
    message = texts.Get("BLOCK_" + TaskName(_tasks.front()));
  } else if (source) {
    switch (source->ConnectionState()) {
      case ConnectionStates::Disconnected:
        break;
      case ConnectionStates::Connecting:
      case ConnectionStates::Reconnecting:
        _loading = true;
        message = texts.Get("LOADING_CONNECTING");
        break;
      // Any state other than the three above counts as connected here, and only then does a locked
      // request block.
      default:
        if (source->IsRequestLocked()) {
          _loading = true;
          // At 999 ms the quick blocker is up, at 1000 ms the main one. No event marks that
          // moment; the Refresh in each frame makes the switch.
          index = source->ElapsedTimeFromRequestLocked() < QuickBlockMilliseconds ? 1 : 0;
          message = RequestMessage(source->ProcessingRequest());
        }
        break;
    }
  }
  for (std::size_t j = 0; j < blockers.size(); ++j) {
    eng::GameObject* root = blockers[j].root.Get();
    if (!root) continue;
    // At most one blocker is shown, and the other is switched off in the same pass.
    const bool shown = _loading && j == index;
    // Refresh runs every frame, so the object is switched only when its state really changes.
    if (root->ActiveSelf() != shown) root->SetActive(shown);
    if (shown) {
      if (eng::Text* text = blockers[j].text.Get()) text->SetText(message);
    }
  }
}

UILoading& UILoading::Create(eng::Transform& parent) {
  eng::RectTransform& rect = eng::UIBuilder::CreateRect("UILoading", parent);
  rect.Stretch();
  UILoading& loading = rect.GetGameObject().AddComponent<UILoading>();
  // The main blocker dims the screen; the quick one only catches taps and says what it waits for.
  const struct {
    const char* name;
    eng::Color dim;
    eng::Vector2 textAt;
    float fontSize;
    eng::Vector2 textAnchor;
  } looks[] = {{"Blocker", Palette::Dim, {0.0f, 0.0f}, 44.0f, ScreenZones::Center},
               {"QuickBlocker", Palette::Clear.WithAlpha(0.01f), {0.0f, ScreenZones::Gap}, 30.0f, ScreenZones::Bottom}};
  // The order of looks is the order of blockers: Refresh relies on the main one at index 0 and the
  // quick one at index 1.
  for (const auto& look : looks) {
    eng::Image& bg = eng::UIBuilder::CreateImage(look.name, rect.GetTransform(), {}, {}, look.dim);
    bg.Rect().Stretch();
    eng::Text& text = UIPopupLook::Label(bg.GetTransform(), "Text", {}, {}, look.fontSize);
    // The main text sits in the middle of the screen, the quick one 20 units above the bottom
    // edge.
    ScreenZones::Pin(text.Rect(), look.textAnchor, look.textAt, {1300.0f, 100.0f});
    text.SetOutlineWidth(2.0f);
    // Both start hidden, so nothing is blocked until a Refresh finds a reason.
    bg.GetGameObject().SetActive(false);
    loading.blockers.push_back({bg.GetGameObject(), text, bg});
  }
  return loading;
}
