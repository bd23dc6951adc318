/*
 * Sends log lines to a capture sink, to stderr or to neither. Game lines are offered to the sink
 * and also go to stderr when routing is on; platform lines reach stderr only when no sink takes
 * them.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace eng {
namespace {

std::atomic<bool> routeToStderr{false};
std::mutex captureMutex;
Log::Sink capture;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void WriteStderr(LogLevel level, std::string_view message) {
  // The precision argument bounds the text, since a string_view need not end in a null character.
  std::fprintf(stderr, "cardlane [%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
               message.data());
}

bool Capture(LogLevel level, std::string_view message) {
  // The lock is held while the sink runs, so calls to it never overlap and SetCapture waits for a
  // running one. The mutex is not recursive: a sink must not log or change the capture itself.
  std::lock_guard lock(captureMutex);
  if (!capture) return false;
  capture(level, message);
  return true;
}

void Game(LogLevel level, std::string_view message) {
  Capture(level, message);
  if (routeToStderr.load(std::memory_order_relaxed)) WriteStderr(level, message);
}

}  // namespace

void Log::Debug(std::string_view message) { Game(LogLevel::Debug, message); }
void Log::Info(std::string_view message) { Game(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Game(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Game(LogLevel::Error, message); }

void Log::SetRouteToStderr(bool on) { routeToStderr.store(on, std::memory_order_relaxed); }

void Log::Platform(LogLevel level, std::string_view message) {
  // A captured line stays out of stderr so that tests of warnings stay quiet.
  if (!Capture(level, message)) WriteStderr(level, message);
}

void Log::SetCapture(Sink sink) {
  std::lock_guard lock(captureMutex);
  capture = std::move(sink);
}

}  // namespace eng
