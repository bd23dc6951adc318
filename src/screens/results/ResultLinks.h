#pragma once

#include <functional>
#include <string>

class BattleLogger;
class UIPopup;

// What the result and reward popups open or read that other screens and the battle own: the
// new-hero popup, the player report popup and the statistics of the battle that just ended. Each
// owner installs its entry at start-up; one not installed yet leaves the step out with a warning.
class ResultLinks {
 public:
  // Opens the new-hero popup of a card type; the popup it opened, so that its close can be heard.
  static inline std::function<UIPopup*(int cardType)> newHeroPopup;
  static inline std::function<void(const std::string& userId, const std::string& name, const std::string& battleId)>
      userReportPopup;
  // The statistics log of the current battle; null when there is none.
  static inline std::function<const BattleLogger*()> battleLogger;

  static void Reset() {
    newHeroPopup = nullptr;
    userReportPopup = nullptr;
    battleLogger = nullptr;
  }
};
