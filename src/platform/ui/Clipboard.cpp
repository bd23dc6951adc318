/*
 * Keeps copied text in memory and mirrors it to SDL's clipboard while a video driver runs.
 */
#include "platform/ui/Clipboard.h"

#include <SDL.h>

namespace eng {

namespace {
std::string& Memory() {
  static std::string text;
  return text;
}
bool SdlClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetCurrentVideoDriver() != nullptr; }
}  // namespace

void Clipboard::SetText(const std::string& text) {
  // Stored even when SDL takes it, so GetText can fall back on it.
  Memory() = text;
  if (SdlClipboard()) SDL_SetClipboardText(text.c_str());
}

std::string Clipboard::GetText() {
  if (SdlClipboard() && SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    std::string out = text != nullptr ? text : "";
    SDL_free(text);
    return out;
  }
  return Memory();
}

}  // namespace eng
