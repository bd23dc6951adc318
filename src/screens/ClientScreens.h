#pragma once

// Registers with the app everything built above it: the battle screen and every menu screen, with
// the links between them. Once, before the app starts (the executable, the end-to-end tests).
class ClientScreens {
 public:
  static void Install();
};
