#pragma once

#include <string>

namespace eng {
class Prefs;
}  // namespace eng

enum class TutorialType : int { None = 0, GameStart = 1, Dual = 2, UseCard = 3, Max = 4 };

// One completion flag per tutorial, kept in the device settings under "tutorial_<type name>"
// (1 completed, 0 not; a missing key reads as 0).
class Tutorial {
 public:
  static bool IsCompleted(TutorialType type);
  static bool IsCompleted(TutorialType type, const eng::Prefs& prefs);

  // Stores the flag and saves the settings. A save that fails is reported on the platform log; the
  // flag stays set for the run and the next save writes it.
  static void SetComplete(TutorialType type, bool val);
  static void SetComplete(TutorialType type, bool val, eng::Prefs& prefs);

  static std::string Key(TutorialType type);
};
