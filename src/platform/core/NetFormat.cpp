/*
 * Formats values by .NET-style format strings, working on decimal digits instead of binary
 * floating point. FormatList parses the composite text and passes each item to FormatValue, which
 * turns numbers into a Decimal and picks the general, standard or custom path. Rounding, percent
 * and thousands scaling all act on the Decimal, by cutting digits or moving its point, so they add
 * no binary error. Malformed formats throw FormatError.
 */
#include "platform/core/NetFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace eng {
namespace {

constexpr int kMaxPrecision = 99;
// An exclusive limit: the widest alignment accepted is 99999.
constexpr int kMaxAlignment = 100000;

// A number as decimal digits: |value| = 0.digits × 10^point. No leading or trailing zeros; zero
// has no digits. The sign is kept apart so that "it became zero after rounding" can be told.
struct Decimal {
  bool negative = false;
  std::string digits;
  // 1234.5 is digits "12345" with point 4; 0.05 is digits "5" with point -1.
  int point = 0;

  bool IsZero() const { return digits.empty(); }
};

// Restores the Decimal form after digits change. Dropping a leading zero lowers the point, while
// dropping trailing zeros leaves it: "0120" with point 2 becomes "12" with point 1, both 1.2.
void Trim(Decimal& d) {
  const auto first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  d.digits.erase(0, first);
  d.point -= static_cast<int>(first);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

Decimal FromMagnitude(bool negative, std::uint64_t magnitude) {
  Decimal d{negative, std::to_string(magnitude), 0};
  // The point sits after the last digit before trimming, so 1200 ends as "12" with point 4.
  d.point = static_cast<int>(d.digits.size());
  Trim(d);
  return d;
}

// The shortest digits that read back as the same float or double.
template <class F>
Decimal FromFloating(F value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const auto e = text.find('e');
  Decimal d;
  d.negative = std::signbit(value);
  for (const char c : text.substr(0, e)) {
    if (c != '.') d.digits += c;
  }
  int exponent = 0;
  // from_chars rejects a leading plus, so it is stepped over; a minus is left for it to read.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  // Scientific text has one digit before its point and Decimal has none, hence the extra one:
  // 1.25e+02 becomes "125" with point 3.
  d.point = exponent + 1;
  Trim(d);
  return d;
}

// Keeps `keep` leading digits, rounding half away from zero.
void RoundToDigits(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The cut lies left of a zero before the first digit, so the value is below half a unit: 0.04 to
  // no decimals gives keep -1 and becomes zero.
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  // With keep 0 the first digit alone decides: 0.5 to no decimals leaves no digits, then the carry
  // below inserts a 1.
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
    // The carry ran through every kept digit: 9.99 to two digits goes from "99" to "00" to "100"
    // with point 2, trimmed to "1", which is 10.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  Trim(d);
}

// The digits to keep are those before the point plus the wanted decimals: 1234.567 to two decimals
// keeps 4 + 2 and gives 1234.57.
void RoundToFraction(Decimal& d, int fractionDigits) { RoundToDigits(d, d.point + fractionDigits); }

void Shift(Decimal& d, int powerOfTen) {
  // Zero must keep point 0, or IntegerDigits would print a run of zeros for it.
  if (!d.IsZero()) d.point += powerOfTen;
}

// Fills up with zeros where the point lies beyond the digits, so "12" with point 4 gives "1200".
// Below 1 the result is empty, and callers add a "0" where they want one.
std::string IntegerDigits(const Decimal& d) {
  std::string out;
  for (int i = 0; i < d.point; ++i) {
    out += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
  }
  return out;
}

std::string FractionDigits(const Decimal& d) {
  if (d.point >= static_cast<int>(d.digits.size())) return {};
  if (d.point >= 0) return d.digits.substr(static_cast<std::size_t>(d.point));
  // A negative point counts the zeros between the decimal point and the first digit: "5" with
  // point -1 gives "05".
  return std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
}

std::string Grouped(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    out += digits[i];
    // Counting the digits still to come places the commas from the right: 1234567 gets one after
    // the 1 and one after the 4.
    const std::size_t right = digits.size() - i - 1;
    if (right > 0 && right % 3 == 0) out += ',';
  }
  return out;
}

// The value, its kind and the digits it holds.
struct Number {
  Decimal decimal;
  bool integral = false;
  bool isFloat = false;  // single precision
  std::string special;   // "NaN", "Infinity" or "-Infinity"
};

Number ToNumber(const FormatArg::Value& value) {
  Number n;
  if (const auto* i = std::get_if<std::int64_t>(&value)) {
    // Negating after the cast to unsigned also works for the smallest int64, whose magnitude does
    // not fit in the signed type.
    const std::uint64_t magnitude = *i < 0 ? 0 - static_cast<std::uint64_t>(*i) : static_cast<std::uint64_t>(*i);
    n.decimal = FromMagnitude(*i < 0, magnitude);
    n.integral = true;
  } else if (const auto* u = std::get_if<std::uint64_t>(&value)) {
    n.decimal = FromMagnitude(false, *u);
    n.integral = true;
  } else {
    const double v = std::holds_alternative<float>(value) ? std::get<float>(value) : std::get<double>(value);
    n.isFloat = std::holds_alternative<float>(value);
    if (std::isnan(v)) {
      n.special = "NaN";
    } else if (std::isinf(v)) {
      n.special = v > 0 ? "Infinity" : "-Infinity";
    } else {
      // A float is converted as a float: widened first, 0.1f would show the extra digits of its
      // double value instead of "0.1".
      n.decimal = n.isFloat ? FromFloating(std::get<float>(value)) : FromFloating(v);
    }
  }
  return n;
}

std::string Signed(const Decimal& d, std::string text) {
  // Tested after rounding, so -0.001 with two decimals reads "0.00" without a sign.
  if (d.negative && !d.IsZero()) text.insert(0, 1, '-');
  return text;
}

// Shared by N, F and P. With precision 2 and grouping, 1234.5 becomes "1,234.50".
std::string Fixed(Decimal d, int precision, bool grouping, std::string_view suffix = {}) {
  RoundToFraction(d, precision);
  std::string whole = IntegerDigits(d);
  if (whole.empty()) whole = "0";
  std::string text = grouping ? Grouped(whole) : whole;
  if (precision > 0) {
    std::string fraction = FractionDigits(d);
    // Rounding has already limited the fraction to this length, so the resize only adds the zeros
    // that Decimal does not store.
    fraction.resize(static_cast<std::size_t>(precision), '0');
    text += '.';
    text += fraction;
  }
  text += suffix;
  return Signed(d, std::move(text));
}

std::string General(const Number& n, int precision) {
  Decimal d = n.decimal;
  // Scientific once the digits before the point outnumber the precision, or for tiny values.
  int maxDigits;
  // Zero and a missing precision (-1) both take the branches below, so "G0" acts like "G".
  if (precision > 0) {
    RoundToDigits(d, precision);
    maxDigits = precision;
  } else if (n.integral) {
    // Whole numbers without a precision are written out in full, however long.
    maxDigits = std::numeric_limits<int>::max();
  } else {
    // The limit is at least 7 digits for float and 15 for double, so the double 1e15, with point
    // 16, is written "1E+15".
    maxDigits = std::max(static_cast<int>(d.digits.size()), n.isFloat ? 7 : 15);
  }
  if (d.IsZero()) return "0";
  std::string text;
  // 0.0001 has point -3 and stays plain; 0.00001 has point -4 and becomes "1E-05".
  if (d.point > maxDigits || d.point < -3) {
    text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) text.append(1, '.').append(d.digits, 1);
    const int exponent = d.point - 1;
    const std::string power = std::to_string(std::abs(exponent));
    text += exponent < 0 ? "E-" : "E+";
    // The exponent takes at least two digits.
    if (power.size() < 2) text += '0';
    text += power;
  } else {
    text = IntegerDigits(d);
    if (text.empty()) text = "0";
    if (const std::string fraction = FractionDigits(d); !fraction.empty()) text.append(1, '.').append(fraction);
  }
  return Signed(d, std::move(text));
}

// A format such as "N0" or "P": one letter and digits only.
bool IsStandard(std::string_view format) {
  if (format.empty()) return false;
  const char letter = format[0];
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return false;
  for (const char c : format.substr(1)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string Standard(const Number& n, std::string_view format) {
  const char letter = static_cast<char>(format[0] & ~0x20);  // upper case
  int precision = -1;
  if (format.size() > 1) {
    const auto [end, error] = std::from_chars(format.data() + 1, format.data() + format.size(), precision);
    if (error != std::errc() || precision > kMaxPrecision) {
      throw FormatError("precision above " + std::to_string(kMaxPrecision) + " in \"" + std::string(format) + "\"");
    }
  }
  switch (letter) {
    case 'N': return Fixed(n.decimal, precision < 0 ? 2 : precision, true);
    case 'F': return Fixed(n.decimal, precision < 0 ? 2 : precision, false);
    case 'P': {
      Decimal d = n.decimal;
      // Moving the point by two multiplies by 100 exactly: 0.125 with "P1" gives "12.5%".
      Shift(d, 2);
      return Fixed(d, precision < 0 ? 2 : precision, true, "%");
    }
    case 'G': return General(n, precision);
    case 'D': {
      if (!n.integral) throw FormatError("format \"" + std::string(format) + "\" takes whole numbers only");
      std::string digits = IntegerDigits(n.decimal);
      // Zeros go in before the sign, so the precision counts digits alone: -42 with "D5" gives
      // "-00042".
      if (static_cast<int>(digits.size()) < precision) digits.insert(0, precision - digits.size(), '0');
      if (digits.empty()) digits = "0";
      return Signed(n.decimal, std::move(digits));
    }
    default: throw FormatError("unsupported number format \"" + std::string(format) + "\"");
  }
}

// One section of a custom format, e.g. "#,##0.00" or "+0".
struct Section {
  // A view into the caller's format string, which must outlive the section.
  std::string_view text;
  // For "#,##0.00" the counts are 4 integer placeholders with a minimum of 1, and 2 fraction
  // placeholders with a minimum of 2, with grouping on.
  int integerPlaceholders = 0;
  int minIntegerDigits = 0;  // placeholders from the first '0' to the point
  int fractionPlaceholders = 0;
  int minFractionDigits = 0;  // up to the last '0' after the point
  int thousandsScale = 0;     // commas right before the point divide by 1000 each
  int percents = 0;
  bool grouping = false;
};

// Walks a section, calling `literal` for text that is copied and `token` for format characters.
template <class Literal, class Token>
void Walk(std::string_view text, Literal literal, Token token) {
  // Analyse and Render both read sections through this loop, so they agree on which characters are
  // quoted, escaped or active.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'' || c == '"') {
      const auto end = text.find(c, i + 1);
      if (end == std::string_view::npos) throw FormatError("unclosed quote in number format");
      literal(text.substr(i + 1, end - i - 1));
      // Stops on the closing quote; the loop's increment then steps past it.
      i = end;
    } else if (c == '\\') {
      if (i + 1 == text.size()) throw FormatError("number format ends with a lone backslash");
      literal(text.substr(++i, 1));
    } else if (c == '0' || c == '#' || c == '.' || c == ',' || c == '%') {
      token(c);
    } else if ((c == 'E' || c == 'e') && i + 1 < text.size() &&
               (text[i + 1] == '0' || ((text[i + 1] == '+' || text[i + 1] == '-') && i + 2 < text.size() &&
                                       text[i + 2] == '0'))) {
      throw FormatError("scientific number formats are not supported");
    } else {
      literal(text.substr(i, 1));
    }
  }
}

// First pass over a section: counts its placeholders and emits nothing, since Scaled and Render
// need the totals before the first digit is written.
Section Analyse(std::string_view text) {
  Section s;
  s.text = text;
  bool inFraction = false;
  bool zeroSeen = false;
  int pendingCommas = 0;
  Walk(
      text, [](std::string_view) {},
      [&](char c) {
        if (c == '0' || c == '#') {
          if (inFraction) {
            ++s.fractionPlaceholders;
            // Overwritten at each '0', so a '#' before a later '0' is also required: "0.0#0" needs
            // three decimals.
            if (c == '0') s.minFractionDigits = s.fractionPlaceholders;
            return;
          }
          // A comma's meaning depends on what follows. Another integer placeholder makes it a
          // grouping mark, as in "#,##0"; the point or the section's end makes it a scale, so
          // "0,," divides by a million.
          if (pendingCommas > 0) s.grouping = true;
          pendingCommas = 0;
          ++s.integerPlaceholders;
          zeroSeen = zeroSeen || c == '0';
          if (zeroSeen) ++s.minIntegerDigits;
        } else if (c == '.') {
          if (!inFraction) s.thousandsScale += pendingCommas;
          pendingCommas = 0;
          inFraction = true;
        } else if (c == ',') {
          // Commas before the first integer placeholder or after the point have no effect.
          if (!inFraction && s.integerPlaceholders > 0) ++pendingCommas;
        } else if (c == '%') {
          ++s.percents;
        }
      });
  if (!inFraction) s.thousandsScale += pendingCommas;
  return s;
}

// The rounded value as this section shows it.
Decimal Scaled(const Section& s, Decimal d) {
  // Each percent sign moves the point two right and each scaling comma three left: 1234567 with
  // "0,.0" becomes 1234.567 and rounds to 1234.6.
  Shift(d, 2 * s.percents - 3 * s.thousandsScale);
  RoundToFraction(d, s.fractionPlaceholders);
  return d;
}

// Second pass: puts the digits of an already scaled and rounded value into the placeholders, with
// literals copied where they stand. So 1234567 with "000-0000" gives "123-4567".
std::string Render(const Section& s, const Decimal& d) {
  std::string whole = IntegerDigits(d);
  // Padding to the required width makes 7 with "000" read "007".
  if (static_cast<int>(whole.size()) < s.minIntegerDigits) whole.insert(0, s.minIntegerDigits - whole.size(), '0');
  std::string fraction = FractionDigits(d);
  if (static_cast<int>(fraction.size()) < s.minFractionDigits) fraction.resize(s.minFractionDigits, '0');

  std::string out;
  const int n = static_cast<int>(whole.size());
  auto emitDigit = [&](int index) {
    out += whole[static_cast<std::size_t>(index)];
    const int right = n - index - 1;
    if (s.grouping && right > 0 && right % 3 == 0) out += ',';
  };
  int remaining = s.integerPlaceholders;
  std::size_t fractionIndex = 0;
  bool inFraction = false;
  bool pointPending = false;
  Walk(
      s.text, [&](std::string_view text) { out += text; },
      [&](char c) {
        if ((c == '0' || c == '#') && !inFraction) {
          // Digits beyond the placeholders all go where the first one stands.
          if (remaining == s.integerPlaceholders) {
            // For 1234 with "0", the digits 1, 2 and 3 go out here, and the placeholder itself
            // then writes the 4.
            for (int i = 0; i < n - s.integerPlaceholders; ++i) emitDigit(i);
          }
          // The index is negative while there are more placeholders left than digits, so the
          // leading '#' of "###" write nothing for 5.
          if (const int index = n - remaining; index >= 0) emitDigit(index);
          --remaining;
        } else if (c == '0' || c == '#') {
          if (fractionIndex < fraction.size()) {
            // The point waits for a fraction digit, so 5 with "0.##" gives "5" and not "5.".
            if (pointPending) out += '.';
            pointPending = false;
            out += fraction[fractionIndex++];
          }
        } else if (c == '.' && !inFraction) {
          // Without integer placeholders no digit has been written yet, so the whole part goes
          // before the point: 12.5 with ".00" gives "12.50".
          if (s.integerPlaceholders == 0) {
            for (int i = 0; i < n; ++i) emitDigit(i);
          }
          inFraction = true;
          pointPending = true;
        } else if (c == '%') {
          out += '%';
        }
      });
  return out;
}

// Semicolons inside quotes or after a backslash do not split. The result holds one to three views,
// so callers may use the first without a check.
std::vector<std::string_view> SplitSections(std::string_view format) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '\\') {
      // Skips the escaped character, which may be a quote or a semicolon.
      ++i;
    } else if (c == ';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(start));
  if (sections.size() > 3) sections.resize(3);
  return sections;
}

std::string Custom(const Number& n, std::string_view format) {
  const std::vector<std::string_view> texts = SplitSections(format);
  const Decimal& value = n.decimal;
  std::size_t chosen = 0;
  if (value.IsZero()) {
    chosen = texts.size() >= 3 ? 2 : 0;
  } else if (value.negative) {
    chosen = texts.size() >= 2 ? 1 : 0;
  }
  // An empty section defers to the first, so -5 with "0;;" is shown as "-5".
  if (texts[chosen].empty()) chosen = 0;

  Section section = Analyse(texts[chosen]);
  Decimal shown = Scaled(section, value);
  // A value that rounds to zero is shown by the zero section; a negative one without it by the first.
  if (shown.IsZero() && !value.IsZero()) {
    // With "0;(0)", -0.4 first picks the bracketed section, rounds to zero and is shown by the
    // first section as "0".
    const std::size_t zeroSection = texts.size() >= 3 && !texts[2].empty() ? 2 : 0;
    if (zeroSection != chosen) {
      chosen = zeroSection;
      section = Analyse(texts[chosen]);
      shown = Scaled(section, Decimal{});
    }
  }
  std::string text = Render(section, shown);
  // Only the first section gets a sign of its own; the others write theirs as literals.
  if (chosen == 0 && value.negative && !shown.IsZero()) text.insert(0, 1, '-');
  return text;
}

std::size_t CodePoints(std::string_view text) {
  std::size_t count = 0;
  // UTF-8 continuation bytes have the top bits 10 and are not counted, so a two-byte letter takes
  // one column of the alignment.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

[[noreturn]] void Fail(std::string_view composite, const std::string& why) {
  throw FormatError(why + " in format \"" + std::string(composite) + "\"");
}

}  // namespace

std::string NetFormat::FormatValue(const FormatArg& arg, std::string_view format) {
  const FormatArg::Value& value = arg.Get();
  // Text, booleans and the special values below ignore the format altogether, so a bad format goes
  // unnoticed for them.
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
  const Number number = ToNumber(value);
  if (!number.special.empty()) return number.special;
  if (format.empty()) return General(number, -1);
  // Tested before custom formats, so a single letter, with or without digits, is never taken as
  // literal text: an unsupported one throws.
  if (IsStandard(format)) return Standard(number, format);
  return Custom(number, format);
}

// Scans left to right: literal runs are copied, doubled braces become single ones, and each item
// is parsed, checked against the arguments, formatted and padded. Arguments that no item names are
// ignored.
std::string NetFormat::FormatList(std::string_view composite, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(composite.size() + 16 * args.size());
  const std::size_t size = composite.size();
  std::size_t i = 0;
  while (i < size) {
    const char c = composite[i];
    if (c == '}') {
      if (i + 1 < size && composite[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      Fail(composite, "a lone '}'");
    }
    if (c != '{') {
      const std::size_t next = composite.find_first_of("{}", i);
      const std::size_t end = next == std::string_view::npos ? size : next;
      out.append(composite.substr(i, end - i));
      i = end;
      continue;
    }
    if (i + 1 < size && composite[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }

    // {index[,alignment][:format]}
    ++i;
    auto skipSpaces = [&] {
      while (i < size && composite[i] == ' ') ++i;
    };
    auto readNumber = [&](int limit) {
      const std::size_t start = i;
      int value = 0;
      while (i < size && composite[i] >= '0' && composite[i] <= '9') {
        value = value * 10 + (composite[i++] - '0');
        // Checked after each digit, so the value is stopped long before it could overflow an int.
        if (value >= limit) Fail(composite, "a number too large");
      }
      if (i == start) Fail(composite, "a format item without a number");
      return value;
    };
    const int index = readNumber(1000000);
    skipSpaces();
    int alignment = 0;
    if (i < size && composite[i] == ',') {
      ++i;
      skipSpaces();
      const bool left = i < size && composite[i] == '-';
      if (left) ++i;
      alignment = readNumber(kMaxAlignment);
      if (left) alignment = -alignment;
      skipSpaces();
    }
    std::string_view itemFormat;
    if (i < size && composite[i] == ':') {
      const std::size_t start = ++i;
      // The item ends at the first '}', even inside quotes, so a format here cannot contain a
      // brace.
      while (i < size && composite[i] != '}') {
        if (composite[i] == '{') Fail(composite, "a '{' inside a format item");
        ++i;
      }
      itemFormat = composite.substr(start, i - start);
    }
    if (i >= size || composite[i] != '}') Fail(composite, "an unclosed format item");
    ++i;
    if (static_cast<std::size_t>(index) >= args.size()) {
      Fail(composite, "index " + std::to_string(index) + " beyond the " + std::to_string(args.size()) + " argument(s)");
    }

    const std::string text = FormatValue(args[static_cast<std::size_t>(index)], itemFormat);
    const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
    const std::size_t length = CodePoints(text);
    // The comparison guards the unsigned subtraction; text wider than the alignment is kept whole.
    const std::size_t padding = width > length ? width - length : 0;
    // "{0,5}" puts three spaces before "42" and "{0,-5}" puts them after it.
    if (alignment > 0) out.append(padding, ' ');
    out += text;
    if (alignment < 0) out.append(padding, ' ');
  }
  return out;
}

}  // namespace eng
