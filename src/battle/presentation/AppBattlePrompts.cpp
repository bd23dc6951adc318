/*
 * Passes battle messages to the message popup and view changes to the ViewManager; without a
 * ViewManager a view change is dropped.
 */
#include "battle/presentation/AppBattlePrompts.h"

#include <string>
#include <utility>

#include "app/ui/UIMessagePopup.h"
#include "app/views/ViewManager.h"
#include "foundation/localization/Localization.h"

void AppBattlePrompts::Confirm(std::string_view textKey, std::function<void()> onClosed) {
  UIMessagePopup::Confirm(Localization::Current().Get(textKey), [done = std::move(onClosed)](UIMessagePopup::Result) {
    // The callback may be empty, and it is not told which answer was given.
    if (done) done();
  });
}

void AppBattlePrompts::ChangeView(ViewType next, bool force) {
  if (ViewManager* views = ViewManager::Instance()) views->ChangeView(next, force);
}

void AppBattlePrompts::ShowFatalError(const std::string& reason) {
  ConfirmThenMain(Localization::Current().GetFormat(FatalErrorKey, reason));
}

void AppBattlePrompts::ConfirmThenMain(const std::string& text) {
  UIMessagePopup::Confirm(text, [](UIMessagePopup::Result) {
    // Looked up when the popup closes, since the manager may be gone by then.
    if (ViewManager* views = ViewManager::Instance()) views->ChangeView(ViewType::Main, false);
  });
}
