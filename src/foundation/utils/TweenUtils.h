#pragma once

// Tween ids. 0 is never an id, so a holder keeps 0 for "no tween runs" and kills a running tween by
// its id. The tween sequence that carries an id comes with the tween engine.
class TweenUtils {
 public:
  // The next id; the first is 1.
  static int GenerateId();
};
