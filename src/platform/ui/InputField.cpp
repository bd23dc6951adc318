/*
 * Edits a line or block of text from selection, key and text input events. The content is held
 * twice, as code points in _chars for editing by index and as UTF-8 in _text for callers, and the
 * two are updated together. User edits pass through Commit, which redraws and then notifies, while
 * Refresh composes what is displayed from the content, the unfinished composition and the caret.
 * Selection starts editing; deselection, disabling, Enter or Escape ends it.
 */
#include "platform/ui/InputField.h"

#include <SDL.h>

#include "platform/engine/Time.h"
#include "platform/gfx/Utf8.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/EventSystem.h"

namespace eng {

namespace {
// SDL text input is switched only when its video part is running, so the field also works without
// a window.
bool TextInputAvailable() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

void InputField::SetCharacterLimit(int limit) {
  _characterLimit = limit < 0 ? 0 : limit;
  // Applies the new limit to the present text at once, without raising onValueChanged. Zero means
  // no limit.
  SetTextWithoutNotify(_text);
}

std::u32string InputField::Filter(std::u32string_view input) const {
  std::u32string out;
  for (char32_t c : input) {
    // Line breaks are handled before the control character test, which would drop them. A pasted
    // "\r\n" becomes "\n" in a multi-line field and disappears in a single-line one.
    if (c == '\n' || c == '\r') {
      if (_lineType == LineType::MultiLine && c == '\n') out.push_back(c);
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;
    switch (_contentType) {
      case ContentType::Standard: out.push_back(c); break;
      case ContentType::IntegerNumber:
        if ((c >= '0' && c <= '9') || (c == '-' && out.empty())) out.push_back(c);
        break;
      case ContentType::Alphanumeric:
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out.push_back(c);
        break;
    }
  }
  return out;
}

void InputField::SetTextWithoutNotify(const std::string& text) {
  // The argument may be _text itself, as from SetCharacterLimit, so it is decoded before _text is
  // overwritten.
  std::u32string chars = Filter(Utf8::Decode(text));
  if (_characterLimit > 0 && chars.size() > static_cast<std::size_t>(_characterLimit)) chars.resize(_characterLimit);
  _chars = std::move(chars);
  _text = Utf8::Encode(_chars);
  _caret = std::min(_caret, _chars.size());
  Refresh();
}

void InputField::SetText(const std::string& text) {
  const std::string before = _text;
  SetTextWithoutNotify(text);
  // Compares the filtered result: setting "12a" on an integer field holding "12" raises no event.
  if (_text != before) onValueChanged.Invoke(_text);
}

// Takes text that is already filtered and limited. Callers move _caret first, because Refresh
// draws it; listeners run last and see the finished state.
void InputField::Commit(std::u32string chars) {
  _chars = std::move(chars);
  const std::string before = _text;
  _text = Utf8::Encode(_chars);
  Refresh();
  if (_text != before) onValueChanged.Invoke(_text);
}

void InputField::Insert(const std::string& utf8) {
  std::u32string add = Filter(Utf8::Decode(utf8));
  // Filter sees just the added piece and lets a leading minus through. Adding "-3" after "12" must
  // therefore lose its sign here, giving "123".
  if (_contentType == ContentType::IntegerNumber && _caret > 0) std::erase(add, U'-');
  if (_characterLimit > 0) {
    // Compared before subtracting, since the unsigned difference would wrap to a huge number. With
    // a limit of 12 and 10 characters present, 2 more fit.
    const std::size_t room = _chars.size() >= static_cast<std::size_t>(_characterLimit) ? 0 : _characterLimit - _chars.size();
    if (add.size() > room) add.resize(room);
  }
  if (add.empty()) return;
  std::u32string chars = _chars;
  chars.insert(_caret, add);
  _caret += add.size();
  Commit(std::move(chars));
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  if (EventSystem::Current().CurrentSelectedGameObject() != &GetGameObject()) {
    EventSystem::Current().SetSelectedGameObject(&GetGameObject());
  } else {
    // The object is already selected, so editing is restarted directly instead of through a
    // selection change.
    OnSelect();
  }
}

void InputField::DeactivateInputField() {
  if (!_focused) return;
  // Cleared before anything else, so a repeated call returns at once and onEndEdit is raised once
  // per edit. Enter and Escape rely on this when they deselect and then deactivate.
  _focused = false;
  _composition.clear();
  if (TextInputAvailable()) SDL_StopTextInput();
  Refresh();
  onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (data.button == PointerButton::Left) ActivateInputField();
}

void InputField::OnSelect() {
  if (_focused || !IsInteractable()) return;
  _focused = true;
  _caret = _chars.size();
  _blink = 0.0f;
  if (TextInputAvailable()) SDL_StartTextInput();
  Refresh();
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::OnTextInput(const std::string& text) {
  if (!_focused) return;
  _composition.clear();
  Insert(text);
}

void InputField::OnTextEditing(const std::string& composition, int) {
  if (!_focused) return;
  // Unfinished input is kept apart from _chars: it is displayed at the caret but does not count
  // towards the limit or reach _text.
  _composition = composition;
  Refresh();
}

void InputField::OnKeyDown(int key, int modifiers) {
  if (!_focused) return;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  // Keys belong to the input method while it composes.
  if (!_composition.empty()) return;
  switch (key) {
    case SDLK_BACKSPACE:
      if (_caret > 0) {
        std::u32string chars = _chars;
        chars.erase(--_caret, 1);
        Commit(std::move(chars));
      }
      break;
    case SDLK_DELETE:
      if (_caret < _chars.size()) {
        std::u32string chars = _chars;
        chars.erase(_caret, 1);
        Commit(std::move(chars));
      }
      break;
    case SDLK_LEFT: _caret = _caret > 0 ? _caret - 1 : 0; break;
    case SDLK_RIGHT: _caret = std::min(_caret + 1, _chars.size()); break;
    case SDLK_HOME: _caret = 0; break;
    case SDLK_END: _caret = _chars.size(); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (_lineType == LineType::MultiLine && (modifiers & KMOD_SHIFT) != 0) {
        Insert("\n");
      } else {
        // onSubmit comes before deactivation, so it precedes onEndEdit. Shift+Enter also submits
        // in a single-line field.
        onSubmit.Invoke(_text);
        EventSystem::Current().SetSelectedGameObject(nullptr);
        DeactivateInputField();
      }
      break;
    case SDLK_ESCAPE:
      // Escape keeps the edited text and raises onEndEdit, but not onSubmit.
      EventSystem::Current().SetSelectedGameObject(nullptr);
      DeactivateInputField();
      break;
    case SDLK_v:
      if (ctrl) Insert(Clipboard::GetText());
      break;
    case SDLK_c:
      // There is no partial selection, so copy and cut take the whole text.
      if (ctrl) Clipboard::SetText(_text);
      break;
    case SDLK_x:
      if (ctrl) {
        Clipboard::SetText(_text);
        _caret = 0;
        Commit({});
      }
      break;
    default: break;
  }
  // Restarts the blink so the caret is visible right after a key press.
  _blink = 0.0f;
  Refresh();
}

void InputField::Refresh() {
  Text* text = _textComponent.Get();
  if (text != nullptr) {
    // Typed tags such as "<b>" must appear as characters, not as formatting.
    text->SetRichText(false);
    std::u32string shown = _chars;
    const std::size_t caret = std::min(_caret, shown.size());
    if (_focused) {
      const std::u32string composition = Utf8::Decode(_composition);
      // With "ab", the caret at 1 and the composition "x", the display is "ax|b". The bar exists
      // in the displayed copy and not in the content.
      shown.insert(caret, composition);
      // A caret that blinks twice a second.
      if (_blink < 0.5f) shown.insert(caret + composition.size(), U"|");
    }
    text->SetText(Utf8::Encode(shown));
  }
  if (Graphic* placeholder = _placeholder.Get()) {
    placeholder->GetGameObject().SetActive(_chars.empty() && _composition.empty() && !_focused);
  }
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  if (!_focused) return;
  const bool before = _blink < 0.5f;
  // Unscaled time keeps the caret blinking while game time is paused. It is visible for the first
  // half of a one-second cycle, and the text is rebuilt only when that state changes.
  _blink += Time::UnscaledDeltaTime();
  if (_blink >= 1.0f) _blink -= 1.0f;
  if ((_blink < 0.5f) != before) Refresh();
}

}  // namespace eng
