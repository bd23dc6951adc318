#pragma once

// Puts the mailbox and the mail popup into the app: their templates in the main scene and the
// link through which the top bar, side menu and mail banner open the mailbox. Once, before the
// app starts.
class MailScreens {
 public:
  static void Install();
  // Both popup templates, with the running engine.
  static void RegisterTemplates();
};
