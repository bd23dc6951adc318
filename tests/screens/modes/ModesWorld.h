#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/ShownToasts.h"
#include "app/ui/AppGameUi.h"
#include "app/ui/ScreenLinks.h"
#include "app/ui/UIAlerter.h"
#include "app/ui/UIErrorMessagePopup.h"
#include "app/ui/UIOverlays.h"
#include "app/ui/UIPopup.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/localization/Localization.h"
#include "net/GameUi.h"
#include "net/RequestPipeline.h"
#include "net/sdk/GoogleAdMob.h"
#include "net/support/SessionWorld.h"
#include "platform/engine/GameObject.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/NullRenderer.h"
#include "platform/sdk/FakeRewardedAds.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "protocol.pb.h"
#include "protocol/EventType.h"
#include "protocol/MessageCodec.h"
#include "screens/modes/GameModeScreens.h"
#include "screens/modes/ModeRequests.h"

// A headless 1920 x 1080 main scene for the mode popups: the overlays, a logged-in player "Player"
// with 4 of 10 coins charged, 2 of 3 rewarded coop plays used, 1 of 3 coin-charge ads and 2 of 2
// coop-play ads watched; a scripted ad service; and every request the popups send kept in `sent`
// for the test to answer.
class ModesWorld : public ::testing::Test {
 protected:
  ModesWorld() : graphics(std::make_unique<eng::NullRenderer>(1920, 1080)) {
    eng::EventSystem::Current().Reset();
    ScreenLinks::Reset();
    world.balance->common.maxCoinCharge = 10;
    world.balance->coop.dailyPlayCount = 3;
    world.balance->ad.dailyCoinChargeViewCount = 3;
    world.balance->ad.dailyCoopPlayChargeViewCount = 2;
    world.balance->ad.coinChargeUnitIds = {{AdPlatform::IOS, "coin-ios"}, {AdPlatform::Android, "coin-android"}};
    world.balance->ad.coopPlayChargeUnitIds = {{AdPlatform::Android, "coop-android"}};
    world.LoadBalance();

    Protocol::LoginRes login;
    auto& user = *login.mutable_logindata()->mutable_user();
    user.set_id("u1");
    user.set_name("Player");
    user.set_chargedcoin(4);
    user.set_coinchargeadviewcount(1);
    user.set_coopplaycount(2);
    user.set_coopplayadviewcount(2);
    login.mutable_logindata()->mutable_totalrecord();
    login.mutable_logindata()->mutable_dailyrecord();
    world.session().Bind(login);

    GameUi::SetCurrent(&gameUi);
    UIOverlays::RegisterTemplates();
    GameModeScreens::RegisterTemplates();
    UIOverlays::Build();
    ModeRequests::watcher = [this](const std::shared_ptr<IGameRequest>& request) { sent.push_back(request); };
    harness().Step();
  }
  ~ModesWorld() override {
    ModeRequests::watcher = nullptr;
    GameUi::SetCurrent(nullptr);
    ScreenLinks::Reset();
    eng::EventSystem::Current().Reset();
  }

  eng::EngineHarness& harness() { return world.harness; }
  Session& session() { return world.session(); }
  static std::string Text(std::string_view key) { return Localization::Current().Get(key); }

  // The wire name of a request, and its message.
  static std::string NameOf(const IGameRequest& request) {
    return std::string(EventTypeExtensions::Name(request.Type()));
  }
  template <class Message>
  static Message MessageOf(const IGameRequest& request) {
    Message message;
    if (request.data) message.ParseFromArray(request.data->data(), static_cast<int>(request.data->size()));
    return message;
  }

  // Answers a request as the pipeline does, common handling included.
  template <class Message>
  static void Answer(IGameRequest& request, const Message& response) {
    const std::string text = MessageCodec::Serialize(response);
    sio::Bytes bytes(text.begin(), text.end());
    RequestPipeline::OnAck(request, PacketReader(sio::Packet(sio::PacketType::BinaryAck, "", {1, sio::Binary(bytes)}, {bytes})));
  }
  static void Refuse(IGameRequest& request, Protocol::ResponseCode code) {
    const std::string info = nlohmann::json{{"context", ""}, {"stack", ""}}.dump();
    RequestPipeline::OnAck(request, PacketReader(sio::Packet(sio::PacketType::Ack, "", {static_cast<int>(code), info})));
  }

  // The toasts on screen, then those waiting to be shown.
  static std::deque<std::string> Toasts() {
    return ShownToasts();
  }

  // The open popup of that class, or null.
  template <class T>
  static T* Open() {
    return UIPopupManager::Require().Find<T>();
  }
  // The message of the open error popup; empty when none is open.
  static std::string ErrorShown() {
    const UIErrorMessagePopup* popup = Open<UIErrorMessagePopup>();
    return popup && popup->msgText ? popup->msgText->GetText() : std::string();
  }

  static eng::GameObject& Child(const eng::Component& owner, std::string_view name) {
    eng::Transform* found = owner.GetTransform().FindRecursive(name);
    if (!found) throw std::logic_error("no child " + std::string(name));
    return found->GetGameObject();
  }
  // Lays out, taps the centre of the object through the pointer events, and runs the frame that
  // handles the tap.
  void Tap(const eng::GameObject& object) {
    harness().Step();
    const auto corners = object.GetComponent<eng::RectTransform>()->GetWorldCorners();
    pointer.Tap({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    harness().Step();
  }

  // Puts the ad host in the scene; its ads are earned unless scripted otherwise.
  SDK::GoogleAdMob& PlaceAdMob() {
    return eng::GameObject::Create("GoogleAdMob").AddComponent<SDK::GoogleAdMob>();
  }

  SessionWorld world;
  eng::Graphics graphics;
  eng::UISystem ui;
  eng::PointerDriver pointer;
  AppGameUi gameUi;
  std::shared_ptr<sdk::FakeRewardedAds> ads = std::make_shared<sdk::FakeRewardedAds>();
  sdk::ScopedService<sdk::RewardedAds> installAds{ads};
  std::vector<std::shared_ptr<IGameRequest>> sent;
};
