#include "net/GameClientUi.h"

namespace {
// Main thread only, like everything the connection shows.
GameClientUi* current = nullptr;
}  // namespace

GameClientUi* GameClientUi::Current() { return current; }

void GameClientUi::SetCurrent(GameClientUi* ui) { current = ui; }
