#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Protocol {
class ChatNotify;
}

// Screens that the framework's buttons, banners and views open, but that are built with the menu
// screens, the lobby and the small components. Each installs its entry here at start-up; an entry
// not installed yet logs a warning and does nothing, so the main view works before they land.
class ScreenLinks {
 public:
  static inline std::function<void()> gameModePopup;
  static inline std::function<void()> missionPopup;
  static inline std::function<void()> eventMissionListPopup;
  static inline std::function<void()> nameChangePopup;
  static inline std::function<void()> mailBoxPopup;
  // The editor of the preferred heroes, opened from the loot-box screen.
  static inline std::function<void()> preferredCardsPopup;
  static inline std::function<void(const std::string& battleId, const std::string& name)> customGameInviteAcceptPopup;
  // A player's profile, by user id.
  static inline std::function<void(const std::string& userId)> userInfoPopup;
  // The full-screen fader: alpha to `to` over `seconds`.
  static inline std::function<void(float to, float seconds)> fade;
  // The main view's request to the server on entering it.
  static inline std::function<void()> enterMainView;
  // The lobby's chat log.
  static inline std::function<void(const Protocol::ChatNotify&)> addChat;
  static inline std::function<void()> clearChat;

  // Runs an entry, or warns that `name` is not there yet. Entries run in button and banner handlers,
  // which must not throw: a screen that fails to open is logged.
  template <class... Args>
  static void Run(const std::function<void(Args...)>& link, std::string_view name, std::type_identity_t<Args>... args) {
    if (!link) {
      Missing(name);
      return;
    }
    try {
      link(args...);
    } catch (const std::exception& e) {
      Failed(name, e);
    }
  }

  // Forgets every entry (between tests and scene runs that install their own).
  static void Reset();

 private:
  static void Missing(std::string_view name);
  static void Failed(std::string_view name, const std::exception& e);
};
