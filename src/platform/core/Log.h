#pragma once

#include <functional>
#include <string_view>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

// The game's own logging does nothing: its calls stay in the code, silent, unless a test or a debug
// switch routes them somewhere. Platform lines (pause/resume, a corrupt preferences file, a missing
// Secret Service) always reach stderr, the platform log.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Debug(std::string_view message);
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);

  // Routes the game's own lines to stderr (debug builds, tests that want to see them).
  static void SetRouteToStderr(bool on);

  // A line for the platform log: always written to stderr.
  static void Platform(LogLevel level, std::string_view message);

  // Tests capture every line, game and platform alike; an empty sink removes the capture.
  static void SetCapture(Sink sink);
};

}  // namespace eng
