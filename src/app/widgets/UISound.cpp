/*
 * Passes sound keys to one replaceable function shared by the whole program; while none is set,
 * Play does nothing.
 */
#include "app/widgets/UISound.h"

#include <exception>
#include <utility>

#include "platform/core/Log.h"

namespace {
UISound::Player& CurrentPlayer() {
  // Built on first use, so a player may be installed even during static initialization.
  static UISound::Player player;
  return player;
}
}  // namespace

void UISound::SetPlayer(Player player) { CurrentPlayer() = std::move(player); }

bool UISound::HasPlayer() { return static_cast<bool>(CurrentPlayer()); }

void UISound::Play(const std::string& key) {
  // Copied: a player may replace itself while it plays.
  const Player player = CurrentPlayer();
  if (!player) return;
  try {
    player(key);
  } catch (const std::exception& e) {
    eng::Log::Error("UI sound '" + key + "' failed: " + e.what());
  }
}
