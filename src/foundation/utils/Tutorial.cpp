/*
 * Keeps tutorial completion flags in the settings; the overloads without a Prefs argument forward
 * to the others with the default store.
 */
#include "foundation/utils/Tutorial.h"

#include "foundation/EnumNames.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

std::string Tutorial::Key(TutorialType type) { return "tutorial_" + EnumNames::Name(type); }

bool Tutorial::IsCompleted(TutorialType type) { return IsCompleted(type, eng::Prefs::Default()); }

// Exactly 1 counts as completed; another stored number reads as not completed.
bool Tutorial::IsCompleted(TutorialType type, const eng::Prefs& prefs) { return prefs.GetInt(Key(type)) == 1; }

void Tutorial::SetComplete(TutorialType type, bool val) { SetComplete(type, val, eng::Prefs::Default()); }

void Tutorial::SetComplete(TutorialType type, bool val, eng::Prefs& prefs) {
  prefs.SetInt(Key(type), val ? 1 : 0);
  try {
    // Only eng::FileError is absorbed here; a different exception reaches the caller.
    prefs.Save();
  } catch (const eng::FileError& error) {
    eng::Log::Platform(eng::LogLevel::Warning, std::string("tutorial flag not saved yet: ") + error.what());
  }
}
