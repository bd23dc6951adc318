#pragma once

// Puts the rank screen into the main scene, among the views, before the view manager starts.
// Once, before the app starts.
class RankScreens {
 public:
  static void Install();
  // The rank view under the scene's views; with the running engine.
  static void Build();
};
