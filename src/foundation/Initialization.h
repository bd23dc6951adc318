#pragma once

// The start-up hook: runs once per process start, after the engine exists and before the first
// scene loads.
class Initialization {
 public:
  // Registers the foundations' data assets with the running engine (once per engine) and empties
  // every listener list of the app's event bus, so nothing of an earlier run survives.
  static void Initialize();
};
