#include "screens/mail/MailScreens.h"

#include <exception>
#include <string>

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/ui/ScreenLinks.h"
#include "platform/core/Log.h"
#include "screens/mail/UIMailBoxPopup.h"
#include "screens/mail/UIMailPopup.h"

void MailScreens::RegisterTemplates() {
  UIMailBoxPopup::RegisterTemplate();
  UIMailPopup::RegisterTemplate();
}

void MailScreens::Install() {
  // The link runs in button and banner handlers, which must not throw.
  ScreenLinks::mailBoxPopup = [] {
    try {
      UIMailBoxPopup::Show();
    } catch (const std::exception& e) {
      eng::Log::Platform(eng::LogLevel::Error, std::string("the mailbox could not open: ") + e.what());
    }
  };
  AppScenes::AddPart(AppBootstrap::MainScene, "mail", &MailScreens::RegisterTemplates);
}
