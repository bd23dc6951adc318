/*
 * Turns label text into a 32-bit integer. Commas are dropped wherever they stand, outer white
 * space and one leading plus are skipped, and what remains must be a number to its last character.
 */
#include "app/widgets/RichTextExtensions.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

int RichTextExtensions::GetNumber(std::string_view shown) {
  std::string digits;
  digits.reserve(shown.size());
  for (char c : shown) {
    if (c != ',') digits.push_back(c);
  }
  std::string_view rest(digits);
  while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
  // from_chars takes no plus sign; a decimal integer may carry one.
  if (rest.size() > 1 && rest.front() == '+' && rest[1] != '-') rest.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  // For "12 kg" the parse stops at the space, short of the end, so the result is 0, not 12; a
  // number beyond the 32-bit range gives 0 too.
  if (error != std::errc() || end != rest.data() + rest.size() || rest.empty()) return 0;
  return value;
}
