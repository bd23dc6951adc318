#pragma once

// The start-up hook: runs once per process start, after the engine exists and before the first
// scene loads.
class Initialization {
 public:
  // Registers the foundations' built-in data with the running engine (once per engine: the event
  // bus, the balance data and the presentation tables) and empties every listener list of the
  // app's event bus, so nothing of an earlier run survives.
  static void Initialize();
};
