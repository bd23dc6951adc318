#pragma once

// Puts the season panel on the main view and the pass offer's template into the main scene. Once,
// before the app starts.
class SeasonScreens {
 public:
  static void Install();
  // The panel and the popup template, with the running engine and the main view built.
  static void Build();
};
