#pragma once

#include <string>

#include "platform/engine/Handle.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

namespace eng {

// A text box. A tap focuses it and starts the platform's text input (the input method composes
// Hangul and shows it in place until committed). It keeps at most CharacterLimit characters (0:
// no limit), filters by content type, and on Enter raises onSubmit (single line) and ends editing.
// What it shows is always plain text.
class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IKeyboardHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, Alphanumeric };
  enum class LineType { SingleLine, MultiLine };

  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;
  UIEvent<const std::string&> onSubmit;

  const std::string& GetText() const { return _text; }
  // Cut to the limit and filtered like typing; raises onValueChanged when it changes.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  int CharacterLimit() const { return _characterLimit; }
  void SetCharacterLimit(int limit);
  ContentType GetContentType() const { return _contentType; }
  void SetContentType(ContentType type) { _contentType = type; }
  LineType GetLineType() const { return _lineType; }
  void SetLineType(LineType type) { _lineType = type; }
  Text* TextComponent() const { return _textComponent.Get(); }
  void SetTextComponent(Text* text) { _textComponent = text; }
  Graphic* Placeholder() const { return _placeholder.Get(); }
  void SetPlaceholder(Graphic* placeholder) { _placeholder = placeholder; }

  bool IsFocused() const { return _focused; }
  // Character index of the caret.
  std::size_t CaretPosition() const { return _caret; }
  const std::string& Composition() const { return _composition; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnKeyDown(int key, int modifiers) override;
  void OnTextInput(const std::string& text) override;
  void OnTextEditing(const std::string& composition, int cursor) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  std::u32string Filter(std::u32string_view input) const;
  void Insert(const std::string& utf8);
  void Commit(std::u32string text);
  void Refresh();

  std::string _text;
  std::u32string _chars;
  std::size_t _caret = 0;
  std::string _composition;
  int _characterLimit = 0;
  ContentType _contentType = ContentType::Standard;
  LineType _lineType = LineType::SingleLine;
  Handle<Text> _textComponent;
  Handle<Graphic> _placeholder;
  bool _focused = false;
  float _blink = 0.0f;
};

}  // namespace eng
