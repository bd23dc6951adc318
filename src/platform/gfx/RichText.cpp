/*
 * Turns marked-up UTF-8 text into runs of equal style in one left-to-right scan. Bytes collect in
 * `pending`, while `open` is the stack of tags in force. A tag that changes the style flushes
 * `pending` before it touches the stack, because a run takes its style from the stack at flush
 * time. A rejected tag changes neither, and its characters are kept as text.
 */
#include "platform/gfx/RichText.h"

#include <charconv>

#include "platform/gfx/Utf8.h"

namespace eng {

namespace {

enum class TagKind { Color, Bold, Size };

struct OpenTag {
  TagKind kind;
  std::optional<Color> color;
  std::optional<float> size;
};

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

std::optional<float> ParseSize(std::string_view v) {
  v = Unquote(v);
  float value = 0.0f;
  const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  // The whole value must be a number, so "12px" fails because parsing stops before the end. The
  // negated comparison also rejects NaN, which from_chars accepts.
  if (ec != std::errc() || ptr != v.data() + v.size() || !(value > 0.0f) || value > 1000.0f) return std::nullopt;
  return value;
}

}  // namespace

// Even an empty text gives one run here, whereas Parse returns no runs for it.
std::vector<TextRun> RichText::Plain(std::string_view text) { return {TextRun{Utf8::Decode(text), {}, false, {}}}; }

std::vector<TextRun> RichText::Parse(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<OpenTag> open;
  std::string pending;

  // Walks the stack from outermost to innermost, so the inner tag wins: inside <size=20><size=30>
  // the size is 30, and 20 again once the inner one closes.
  const auto currentStyle = [&open]() {
    TextRun style;
    for (const OpenTag& tag : open) {
      if (tag.kind == TagKind::Color) style.color = tag.color;
      if (tag.kind == TagKind::Bold) style.bold = true;
      if (tag.kind == TagKind::Size) style.size = tag.size;
    }
    return style;
  };
  const auto flush = [&]() {
    if (pending.empty()) return;
    TextRun run = currentStyle();
    run.text = Utf8::Decode(pending);
    // Joins neighbours of equal style, so "a<b></b>c" gives the single run "ac" rather than two.
    if (!runs.empty() && runs.back().color == run.color && runs.back().bold == run.bold && runs.back().size == run.size) {
      runs.back().text += run.text;
    } else {
      runs.push_back(std::move(run));
    }
    pending.clear();
  };
  // Applies the tag in `body` (between < and >); false when it is not one we know.
  const auto apply = [&](std::string_view body) {
    if (body == "br") {
      pending.push_back('\n');
      return true;
    }
    if (!body.empty() && body.front() == '/') {
      const std::string_view name = body.substr(1);
      const TagKind kind = name == "color" ? TagKind::Color : name == "b" ? TagKind::Bold : TagKind::Size;
      // The name is tested first because the line above maps every unknown name to Size. Only the
      // innermost tag may close: in "<b><color=red>x</b>" the top is Color, so "</b>" stays as
      // text.
      if ((name != "color" && name != "b" && name != "size") || open.empty() || open.back().kind != kind) return false;
      flush();
      open.pop_back();
      return true;
    }
    if (body == "b") {
      flush();
      open.push_back({TagKind::Bold, {}, {}});
      return true;
    }
    const std::size_t eq = body.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view name = body.substr(0, eq);
    const std::string_view value = body.substr(eq + 1);
    if (name == "color") {
      const auto color = Color::ParseHtml(Unquote(value));
      if (!color) return false;
      flush();
      open.push_back({TagKind::Color, color, {}});
      return true;
    }
    if (name == "size") {
      const auto size = ParseSize(value);
      if (!size) return false;
      flush();
      open.push_back({TagKind::Size, {}, size});
      return true;
    }
    return false;
  };

  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i + 1);
      const std::size_t nextOpen = text.find('<', i + 1);
      // A '<' followed by another '<' before any '>' is plain text: in "1 < 2 <b>x</b>" the first
      // one is kept and the scan reaches <b> on its own.
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen) &&
          apply(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    pending.push_back(text[i++]);
  }
  flush();
  return runs;
}

}  // namespace eng
