/*
 * Builds a lobby without a window or a server, as the base of lobby tests. The constructor
 * installs recording bodies and a request watcher before it builds the lobby, so whatever the
 * lobby creates or sends can be read back from `bodies` and `sent`. Tests act by raising events on
 * the shared bus, through helpers such as LogIn and Enter, and by stepping the engine. The
 * player's data is bound from the start but the login is not announced, so a test that needs the
 * own avatar calls LogIn first. The destructor takes the shared hooks away again.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/lobby/Avatar.h"
#include "app/lobby/AvatarBodies.h"
#include "app/lobby/Lobby.h"
#include "app/lobby/LobbyRequests.h"
#include "app/lobby/LobbyScreens.h"
#include "app/lobby/UILobbyArea.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/support/SessionWorld.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/NullRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/UIBuilder.h"
#include "platform/ui/UISystem.h"
#include "protocol.pb.h"
#include "protocol/EventType.h"

// Characters that are plain objects named after their card type, recording their fade and walk;
// type 99 has no art.
class TestBodies final : public AvatarBodies {
 public:
  eng::GameObject* Get(int type, bool /*useOriginalScale*/) override {
    // Null tells the caller that the type has no character, which is how tests reach the lobby's
    // fallback. Other types get a new object on each call, so no body is reused.
    if (type == 99) return nullptr;
    return &eng::GameObject::Create("Body_" + std::to_string(type));
  }
  void Return(eng::GameObject& body) override {
    // The name is noted before the object is destroyed.
    returned.push_back(body.Name());
    eng::Object::Destroy(body);
  }
  // Keeps the values in call order but not whose they are, so tests can count fades.
  void SetAlpha(eng::GameObject& /*body*/, float alpha) override { alphas.push_back(alpha); }
  void SetMoving(eng::GameObject& body, bool moving) override {
    // The set holds the bodies walking now, so repeated calls with the same value change nothing.
    if (moving) {
      walking.insert(&body);
    } else {
      walking.erase(&body);
    }
  }

  std::vector<std::string> returned;
  std::vector<float> alphas;
  std::set<const eng::GameObject*> walking;
};

// A headless 1920 x 1080 main scene: a main camera at the main view's pose, a logged-in player "me"
// (user id "u-me", avatar type 3, rank 12, not connected yet) with the balance data loaded, and
// the lobby with its touch area, shown with the main view. Every request the lobby sends is
// kept in `sent`.
class LobbyWorld : public ::testing::Test {
 protected:
  LobbyWorld() : graphics(std::make_unique<eng::NullRenderer>(1920, 1080)) {
    eng::EventSystem::Current().Reset();
    // Installed before the lobby is built, so that its avatars take their bodies from here.
    AvatarBodies::Install(*bodies, bodiesHost->Lifetime());
    // The callback holds this fixture, which is why the destructor must clear it.
    LobbyRequests::watcher = [this](const std::shared_ptr<IGameRequest>& request) { sent.push_back(request); };
    world.LoadBalance();

    Protocol::LoginRes login;
    auto& user = *login.mutable_logindata()->mutable_user();
    user.set_id("u-me");
    user.set_name("me");
    user.set_avatar(3);
    // Calling the mutable accessors creates the empty records, so they count as present in the
    // message.
    login.mutable_logindata()->mutable_totalrecord();
    login.mutable_logindata()->mutable_dailyrecord();
    // Binding fills the session but raises no login on the bus here, and the connection state
    // stays as it was; the lobby therefore does not enter yet.
    world.session().Bind(login);
    world.session().SetRank(12);

    eng::GameObject& camera = eng::GameObject::Create("MainCamera");
    camera.SetTag("MainCamera");
    camera.AddComponent<eng::Camera>().SetOrthographicSize(5.4f);
    camera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});

    // The templates have to be registered before anything is built from them.
    LobbyScreens::RegisterTemplates();
    area = &LobbyScreens::Build();
    lobby = Lobby::Instance();
    // A frame lets the new objects wake up before the main view is announced to them.
    harness().Step();
    ShowMain();
  }
  ~LobbyWorld() override {
    LobbyRequests::watcher = nullptr;
    AvatarBodies::Uninstall();
    eng::EventSystem::Current().Reset();
  }

  eng::EngineHarness& harness() { return world.harness; }
  static EventBus& Bus() { return EventBus::Instance(); }
  static std::string Text(std::string_view key) { return Localization::Current().Get(key); }

  void LogIn() {
    // The state is set before the event, because the lobby enters on the event only if the
    // connection already counts as logged in.
    GameClient::Instance().SetConnectionState(ConnectionStates::Logined);
    Bus().loginSucceed.Raise(Protocol::LoginRes());
  }
  // Announces a view change without any view manager, which is enough for the lobby to show or
  // hide.
  void ShowMain() { Bus().viewChanged.Raise({ViewType::None, ViewType::Main, 0.0f}); }
  void ShowCards() { Bus().viewChanged.Raise({ViewType::Main, ViewType::Card, 0.0f}); }

  // The defaults, type 2 and rank 5, differ from the own player's 3 and 12, so a mix-up shows.
  static Protocol::AvatarData Data(const std::string& id, const std::string& socket, const std::string& name, int type = 2,
                                   int rank = 5) {
    Protocol::AvatarData data;
    data.set_id(id);
    data.set_socketid(socket);
    data.set_name(name);
    data.set_type(type);
    data.set_rank(rank);
    return data;
  }
  void Enter(const Protocol::AvatarData& data) {
    Protocol::AvatarEnterNotify push;
    *push.mutable_avatar() = data;
    Bus().avatarEntered.Raise(push);
  }

  std::vector<std::string> SentNames() const {
    std::vector<std::string> names;
    for (const auto& request : sent) names.emplace_back(EventTypeExtensions::Name(request->Type()));
    return names;
  }
  template <class Message>
  static Message MessageOf(const IGameRequest& request) {
    Message message;
    // A request without data yields a message with default values.
    if (request.data) message.ParseFromArray(request.data->data(), static_cast<int>(request.data->size()));
    return message;
  }
  std::vector<std::string> AvatarIds() const {
    std::vector<std::string> ids;
    // Follows the order of the lobby's own list, which tests compare exactly.
    for (const Avatar* avatar : lobby->Avatars()) ids.push_back(avatar->Id());
    return ids;
  }
  // The components of that type under the lobby area, in child order.
  template <class T>
  std::vector<T*> Under() const {
    std::vector<T*> found;
    for (T* shown : area->GetComponentsInChildren<T>(true)) {
      // A destroyed object can still be found until its destruction is carried out, so such
      // objects are left out.
      if (!shown->GetGameObject().IsDestroyed()) found.push_back(shown);
    }
    return found;
  }

  // Declared first, so the engine exists before the members below, one of which creates a game
  // object right away, and is destroyed after them.
  SessionWorld world;
  eng::Graphics graphics;
  eng::UISystem ui;
  eng::PointerDriver pointer;
  eng::GameObject* bodiesHost = &eng::GameObject::Create("Bodies");
  std::unique_ptr<TestBodies> bodiesStore = std::make_unique<TestBodies>();
  // A plain pointer into the store above, which owns the bodies and must therefore be declared
  // before it.
  TestBodies* bodies = bodiesStore.get();
  Lobby* lobby = nullptr;
  UILobbyArea* area = nullptr;
  // Shares ownership of the requests, so they stay readable whatever the sender does with its own
  // copies of the pointer.
  std::vector<std::shared_ptr<IGameRequest>> sent;
};
