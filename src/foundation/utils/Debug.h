#pragma once

// Whether this is a development build: the battle screen's debugging aids appear only then.
class Debug {
 public:
  static constexpr bool IsDebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
  }
};
