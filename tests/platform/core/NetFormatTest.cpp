/*
 * Checks NetFormat against tables of formats and expected texts. CompositeFormat runs whole
 * strings with {index,alignment:format} items through FormatList, while NumberFormat runs one
 * value and one bare format through FormatValue, once for the standard letters and once for custom
 * patterns. The plain tests at the end cover the typed Format overloads and the inputs that must
 * throw FormatError. To pin another behaviour, add a row to the table that fits it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/NetFormat.h"

using eng::FormatArg;
using eng::FormatError;
using eng::NetFormat;

namespace {

struct Case {
  const char* format;
  std::vector<FormatArg> args;
  const char* expected;
};

// GoogleTest prints a parameter with this operator, so a failing row shows its format string
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << '"' << c.format << '"'; }

class CompositeFormat : public testing::TestWithParam<Case> {};

TEST_P(CompositeFormat, Formats) {
  const Case& c = GetParam();
  EXPECT_EQ(c.expected, NetFormat::FormatList(c.format, c.args));
}

// In "{{{0}}}" the first two braces become one literal brace, then {0} gives 5, then the last two
// close it: "{5}". Rounding starts from the shortest decimal digits: 1.15f is stored slightly
// below 1.15, yet N1 gives 1.2. A number format on a text argument is ignored. Alignment is a
// minimum width: 한글 is two characters in six bytes, so a width of 3 adds one space, and 12345 in a
// width of 2 stays whole.
INSTANTIATE_TEST_SUITE_P(
    Items, CompositeFormat,
    testing::Values(
        Case{"{0}", {5}, "5"}, Case{"{0}", {-5}, "-5"}, Case{"{0}", {"text"}, "text"},
        Case{"{1}{0}{1}", {"a", "b"}, "bab"}, Case{"no items", {}, "no items"}, Case{"", {}, ""},
        Case{"{0}", {true}, "True"}, Case{"{0:N0}", {"not a number"}, "not a number"},
        Case{"{0}", {'x'}, "x"}, Case{"{0}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        Case{"{0}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
        Case{"{0}", {1.15f}, "1.15"}, Case{"{0}", {0.1}, "0.1"}, Case{"{0}", {-0.0}, "0"},
        // Escaped braces.
        Case{"{{{0}}}", {5}, "{5}"}, Case{"{{}}", {}, "{}"},
        // The game's own texts.
        Case{"Sprite/Emote/Emote_{0:000}", {7}, "Sprite/Emote/Emote_007"},
        Case{"Sprite/Emote/Emote_{0:000}", {1234}, "Sprite/Emote/Emote_1234"},
        Case{"{0:00}:{1:00}", {3, 5}, "03:05"}, Case{"{0:00}:{1:00}", {125, 59}, "125:59"},
        Case{"WAVE {0} | {1}:{2:00}", {4, 2, 0}, "WAVE 4 | 2:00"},
        Case{"{0}위 | {1:N0}점", {3, 1234567}, "3위 | 1,234,567점"},
        Case{"{0}LP ({1:+0;-#})", {1200, 25}, "1200LP (+25)"},
        Case{"{0}LP ({1:+0;-#})", {1200, -25}, "1200LP (-25)"},
        Case{"{0}LP ({1:+0;-#})", {1200, 0}, "1200LP (+0)"}, Case{"{0:N1}", {1.15f}, "1.2"},
        Case{"{0:N0}", {12.5f}, "13"}, Case{"{0:P0}", {0.95f}, "95%"},
        // Alignment pads by characters, not bytes.
        Case{"[{0,5}]", {42}, "[   42]"}, Case{"[{0,-5}]", {42}, "[42   ]"}, Case{"[{0,2}]", {12345}, "[12345]"},
        Case{"[{0,3}]", {"한글"}, "[ 한글]"}, Case{"[{0 , -6 :N0}]", {1234}, "[1,234 ]"}));

struct ValueCase {
  FormatArg value;
  const char* format;
  const char* expected;
};

std::ostream& operator<<(std::ostream& out, const ValueCase& c) { return out << '"' << c.format << '"'; }

// Shared by both suites below; the suite name, Standard or Custom, tells which table a failing row
// comes from.
class NumberFormat : public testing::TestWithParam<ValueCase> {};

TEST_P(NumberFormat, Formats) {
  const ValueCase& c = GetParam();
  EXPECT_EQ(c.expected, NetFormat::FormatValue(c.value, c.format));
}

// The sign is dropped when rounding leaves zero, so -0.4 as N0 is "0". P multiplies before it
// rounds: 0.955f becomes 95.5 and then 96%. For 0.1f, N10 pads the shortest digits with zeros and
// does not expose the stored binary value. Without a format, 1e7f has one significant digit and
// turns scientific, while 16777216.0f needs eight and is written out.
INSTANTIATE_TEST_SUITE_P(
    Standard, NumberFormat,
    testing::Values(
        // N: groups of three, the given decimals, half away from zero.
        ValueCase{1234567, "N0", "1,234,567"}, ValueCase{999, "N0", "999"}, ValueCase{1000, "N0", "1,000"},
        ValueCase{0, "N0", "0"}, ValueCase{-1234, "N0", "-1,234"}, ValueCase{2.5, "N0", "3"},
        ValueCase{-2.5, "N0", "-3"}, ValueCase{0.5, "N0", "1"}, ValueCase{-0.4, "N0", "0"},
        ValueCase{999.5, "N0", "1,000"},
        ValueCase{std::numeric_limits<std::int64_t>::max(), "N0", "9,223,372,036,854,775,807"},
        ValueCase{1234.5678, "N", "1,234.57"}, ValueCase{1234.56, "N1", "1,234.6"}, ValueCase{1.0f, "N1", "1.0"},
        ValueCase{0.05, "N1", "0.1"}, ValueCase{0.04, "N1", "0.0"}, ValueCase{0.125, "N2", "0.13"},
        // Rounded from the shortest digits: 1.005 is "1.01", as written.
        ValueCase{1.005, "N2", "1.01"}, ValueCase{0.1f, "N10", "0.1000000000"}, ValueCase{5, "n3", "5.000"},
        // F: no groups.
        ValueCase{1234.5678, "F2", "1234.57"}, ValueCase{1.5, "F0", "2"}, ValueCase{-1234, "F1", "-1234.0"},
        // P: times a hundred, with groups.
        ValueCase{0.95f, "P0", "95%"}, ValueCase{1.0f, "P0", "100%"}, ValueCase{0.955f, "P0", "96%"},
        ValueCase{0.005, "P0", "1%"}, ValueCase{0.0, "P0", "0%"}, ValueCase{-0.25, "P0", "-25%"},
        ValueCase{0.12345, "P", "12.35%"}, ValueCase{12345, "P0", "1,234,500%"},
        // D: whole numbers with leading zeros.
        ValueCase{42, "D5", "00042"}, ValueCase{-42, "D5", "-00042"}, ValueCase{42, "D", "42"}, ValueCase{0, "D", "0"},
        // G and no format: shortest digits, scientific past the type's precision.
        ValueCase{1e7f, "", "1E+07"}, ValueCase{16777216.0f, "", "16777216"}, ValueCase{9999999.0f, "", "9999999"},
        ValueCase{1e15, "", "1E+15"}, ValueCase{123456789012345.0, "", "123456789012345"},
        ValueCase{0.0001, "", "0.0001"}, ValueCase{0.00001, "", "1E-05"}, ValueCase{-1.5e-10, "G", "-1.5E-10"},
        ValueCase{12345, "G2", "1.2E+04"}, ValueCase{12345, "G", "12345"}, ValueCase{3.14159, "G3", "3.14"},
        ValueCase{std::numeric_limits<double>::quiet_NaN(), "N0", "NaN"},
        ValueCase{std::numeric_limits<float>::infinity(), "N0", "Infinity"},
        ValueCase{-std::numeric_limits<double>::infinity(), "", "-Infinity"}));

// A 0 forces a digit from its place to the point, so 5 in "#0#" is "05", while # alone shows
// nothing for zero. In "#,##0," the last comma divides 1234567 to 1234.567, which rounds to 1,235.
// A negative section replaces the automatic minus, so -5 in "0;(0)" is "(5)". The section follows
// the rounded value: -0.4 rounds to zero and leaves the negative section, and 0.001 in
// "0.0;-0.0;zero" gives "zero". An empty negative section falls back to the first one with a
// minus.
INSTANTIATE_TEST_SUITE_P(
    Custom, NumberFormat,
    testing::Values(
        ValueCase{5, "00", "05"}, ValueCase{-5, "00", "-05"}, ValueCase{0, "00", "00"}, ValueCase{123, "00", "123"},
        ValueCase{3.14159, "00.00", "03.14"}, ValueCase{1234567.891, "#,##0.00", "1,234,567.89"},
        ValueCase{0.5, "#.##", ".5"}, ValueCase{5, "#.##", "5"}, ValueCase{0, "#", ""}, ValueCase{0.5, "0.##", "0.5"},
        ValueCase{5, "#0#", "05"}, ValueCase{12.5, ".00", "12.50"},
        // Commas before the point divide by a thousand each.
        ValueCase{1234567, "#,##0,", "1,235"}, ValueCase{1234567, "0,,", "1"}, ValueCase{0.256, "0.0%", "25.6%"},
        ValueCase{5, "'#'0", "#5"}, ValueCase{5, "\"x;y\"0", "x;y5"}, ValueCase{5, "\\#0", "#5"},
        ValueCase{5, "0 kg", "5 kg"}, ValueCase{1234567890, "(###) ###-####", "(123) 456-7890"},
        // Sections: positive;negative;zero.
        ValueCase{7, "+0;-#", "+7"}, ValueCase{-7, "+0;-#", "-7"}, ValueCase{0, "+0;-#", "+0"},
        ValueCase{0, "+0;-#;0", "0"}, ValueCase{-5, "0;(0)", "(5)"}, ValueCase{-0.4, "0;(0)", "0"},
        ValueCase{0, "0;(0);zero", "zero"}, ValueCase{0.001, "0.0;-0.0;zero", "zero"},
        ValueCase{-5, "0;;zero", "-5"}, ValueCase{-5.0f, "0.0", "-5.0"}, ValueCase{-0.04, "0.0", "0.0"}));

TEST(NetFormat, TypedOverloads) {
  EXPECT_EQ("1,234", NetFormat::Format(1234, "N0"));
  EXPECT_EQ("1.2", NetFormat::Format(1.15f, "N1"));
  EXPECT_EQ("12,345", NetFormat::Format(std::int64_t{12345}, "N0"));
  // With a string first, the call takes a composite format and its arguments; with a number first,
  // one value and its format.
  EXPECT_EQ("7 items, 8", NetFormat::Format("{0} items, {1}", 7u, std::string("8")));
  EXPECT_EQ("{0}", NetFormat::Format("{{0}}"));
  // A null C string formats as empty text instead of being read.
  const char* null = nullptr;
  EXPECT_EQ("[]", NetFormat::Format("[{0}]", null));
  const std::string_view view = "view";
  EXPECT_EQ("view", NetFormat::Format("{0}", view));
}

TEST(NetFormat, FaultsThrowFormatError) {
  struct Bad {
    const char* format;
    std::vector<FormatArg> args;
  };
  // The rows cover indexes with no argument, items left open, stray braces, malformed indexes and
  // alignments, unsupported or unfinished formats, and numbers too large to accept. "{0:{1}}"
  // fails although argument 1 exists, because items do not nest, and D rejects 5.5 because it
  // takes whole numbers only.
  const Bad cases[] = {
      {"{1}", {5}},        {"{0}", {}},          {"{0", {5}},            {"{0:N0", {5}},       {"{", {}},
      {"}", {}},           {"a } b", {}},        {"{a}", {5}},           {"{}", {5}},          {"{-1}", {5}},
      {"{ 0}", {5}},       {"{0,}", {5}},        {"{0,x}", {5}},         {"{0:{1}}", {5, 6}},  {"{0:Q}", {5}},
      {"{0:D}", {5.5}},    {"{0:0E+0}", {5}},    {"{0:N100}", {5}},      {"{0:'abc}", {5}},    {"{0:0\\}", {5}},
      {"{99999999999}", {5}}, {"{0,999999999}", {5}},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(NetFormat::FormatList(c.format, c.args), FormatError) << c.format;
  }
  // The message must quote the item at fault: {2} asks for a third argument where only two are
  // given.
  try {
    NetFormat::Format("{2}", 1, 2);
    FAIL();
  } catch (const FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("{2}"), std::string::npos) << e.what();
  }
}

}  // namespace
