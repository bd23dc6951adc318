/*
 * Install stores the mailbox opener as a callback and passes RegisterTemplates to the main scene
 * by pointer, so it creates no popup itself.
 */
#include "screens/mail/MailScreens.h"

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/ui/ScreenLinks.h"
#include "screens/mail/UIMailBoxPopup.h"
#include "screens/mail/UIMailPopup.h"

void MailScreens::RegisterTemplates() {
  UIMailBoxPopup::RegisterTemplate();
  UIMailPopup::RegisterTemplate();
}

void MailScreens::Install() {
  ScreenLinks::mailBoxPopup = [] { UIMailBoxPopup::Show(); };
  AppScenes::AddPart(AppBootstrap::MainScene, "mail", &MailScreens::RegisterTemplates);
}
