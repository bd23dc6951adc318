#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sound/SoundPlayer.h"
#include "app/ui/UIMessagePopup.h"
#include "net/GameClient.h"
#include "net/LocalAuthInfo.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Prefs.h"
#include "platform/core/MemorySecureStore.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdk/AuthUser.h"
#include "platform/sdk/FakeAppleSignIn.h"
#include "platform/sdk/FakeAuthService.h"
#include "platform/sdk/FakeGoogleSignIn.h"
#include "screens/modes/ModesWorld.h"
#include "screens/settings/SettingScreens.h"

// The mode popups' headless main scene with the settings screens in it: a logged-in player "u1"
// named "Player" on server "Asia-1", stored credentials in memory, a sound player on preferences
// of its own, faked sign-in services with no identity signed in, and a title scene that only
// notes it was loaded.
class SettingsWorld : public ModesWorld {
 protected:
  SettingsWorld() : prefs(std::filesystem::temp_directory_path() / ("cardlane-settings-prefs-" + std::to_string(::getpid()) + ".json")) {
    world.balance->common.minNameLength = 2;
    world.balance->common.maxNameLength = 12;
    world.balance->common.maxSelfIntroductionLength = 40;
    world.balance->common.nameChangeCost = 1500;
    CardData hero;
    hero.category = CardCategory::Hero;
    CardData spell;
    spell.category = CardCategory::Spell;
    std::vector<CardData> cards;
    for (int type = 1; type <= 3; ++type) {
      hero.type = type;
      cards.push_back(hero);
    }
    spell.type = 100;
    cards.push_back(spell);
    world.balance->cards = SharedList<CardData>(cards);
    world.LoadBalance();
    Bind("Player");

    LocalAuthInfo::SetStore(credentials);
    auth->SetToken("id-token");
    sdk::AuthService::SetCurrent(auth);
    sdk::GoogleSignIn::SetCurrent(google);

    SoundPlayer::RegisterTemplate();
    SoundPlayer& player = SoundPlayer::Instance();
    player.SetPrefs(prefs);
    player.Initialize();

    eng::SceneManager::Register("bootstrap", [this] { ++titleLoads; });
    SettingScreens::RegisterTemplates();
    harness().Step();
  }
  ~SettingsWorld() override {
    LocalAuthInfo::SetStore(nullptr);
    std::filesystem::remove(prefs.File());
  }

  // Binds a login of user "u1" with that name.
  void Bind(const std::string& name) {
    Protocol::LoginRes login;
    login.set_servername("Asia-1");
    auto& data = *login.mutable_logindata();
    auto& user = *data.mutable_user();
    user.set_id("u1");
    user.set_name(name);
    user.set_avatar(2);
    user.set_crystal(3000);
    user.set_selfintroduction("Hello there");
    auto& record = *data.mutable_totalrecord();
    record.set_maxtrophy(1234);
    record.set_dualwincount(56);
    record.set_maxdualwinstreak(7);
    data.mutable_dailyrecord();
    for (const char* id : {"c1", "c2"}) {
      auto& card = *data.add_cards();
      card.set_id(id);
      card.set_type(1);
      card.set_level(1);
    }
    session().Bind(login);
  }

  // The identity signed in to the sign-in service, linked with these providers ("google.com", ...).
  void SignIn(const std::vector<std::pair<std::string, std::string>>& providers) {
    sdk::AuthUser user{"firebase-uid", "", providers.empty(), {}};
    for (const auto& [id, displayName] : providers) user.providerData.push_back({id, "at-" + id, displayName, ""});
    auth->SetCurrentUser(user);
  }
  void StoreCredentials(AuthType type, FirebaseAuthProvider provider) {
    LocalAuthInfo{type, "stored-id", "stored-token", provider}.Save();
  }

  // The open yes/no or confirm popup's text, or empty.
  static std::string MessageShown() {
    const UIMessagePopup* popup = Open<UIMessagePopup>();
    return popup && !popup->IsClosed() && popup->msgText ? popup->msgText->GetText() : std::string();
  }
  static bool IsOpen(const UIPopup* popup) { return popup && !popup->IsClosed(); }
  static bool Shown(const eng::Handle<eng::GameObject>& object) { return object && object->ActiveSelf(); }

  // Runs frames until the sign-in service's answers have all come back.
  void Settle() { harness().Step(10); }

  std::shared_ptr<eng::MemorySecureStore> credentials = std::make_shared<eng::MemorySecureStore>();
  std::shared_ptr<sdk::FakeAuthService> auth = std::make_shared<sdk::FakeAuthService>();
  std::shared_ptr<sdk::FakeGoogleSignIn> google = std::make_shared<sdk::FakeGoogleSignIn>();
  std::shared_ptr<sdk::FakeAppleSignIn> apple = std::make_shared<sdk::FakeAppleSignIn>();
  sdk::ScopedService<sdk::AuthService> restoreAuth{nullptr};
  sdk::ScopedService<sdk::GoogleSignIn> restoreGoogle{nullptr};
  sdk::ScopedService<sdk::AppleSignIn> installApple{apple};
  eng::RecordingAudioBackend output;
  eng::ScopedAudio scopedAudio{output};
  eng::Prefs prefs;
  int titleLoads = 0;
};
