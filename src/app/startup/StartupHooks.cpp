/*
 * Holds the one shared set of hooks, created empty on first use.
 */
#include "app/startup/StartupHooks.h"

StartupHooks& StartupHooks::Current() {
  static StartupHooks hooks;
  return hooks;
}
