// Integers in their exact syntax, doubles, the range checks with their
// messages, and the two comparisons of doubles.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "readers_run.h"
#include "umpira.h"

namespace {

struct NumberText {
  std::string text;
  std::string result;  // the value printed back, or the failure message
};

// Reads each text with the lenient reader `op` ("int", "long", "double").
void expectAccepted(const std::string& op, const std::vector<NumberText>& cases) {
  // The reader prints the operation's name before the value, so "int" with result "0" expects the
  // line "int:0" and exit code 0.
  for (const auto& c : cases) expectReaderRun({c.text, {op}, op + ":" + c.result + "\n", 0});
}
// The whole output must be the failure message, so nothing may be printed before it, and the exit
// code is 2.
void expectRejected(const std::string& op, const std::vector<NumberText>& cases) {
  for (const auto& c : cases) expectReaderRun({c.text, {op}, outputFormatError(c.result), 2});
}

// For text that breaks the integer syntax, and also for some well-formed numbers that are too
// large for int64.
std::string notInteger(const std::string& text) {
  return "Expected integer, but \"" + text + "\" found";
}
std::string notInt64(const std::string& text) {
  return "Expected int64, but \"" + text + "\" found";
}
// For text that is a proper integer but lies outside the 32-bit range.
std::string notInt32(const std::string& text) {
  return "Expected int32, but \"" + text + "\" found";
}
std::string notDouble(const std::string& text) {
  return "Expected double, but \"" + text + "\" found";
}

}  // namespace

TEST(IntegerSyntax, Int32) {
  // The two long values are the limits, 2^31 - 1 and -2^31.
  expectAccepted(
      "int",
      {{"0", "0"}, {"-1", "-1"}, {"2147483647", "2147483647"}, {"-2147483648", "-2147483648"}});
  // The first three are well-formed and only too large or too small, so they get the int32
  // message. The rest fail on syntax: a plus sign, a leading zero, a minus before zero, a
  // fraction, an exponent or no digits.
  expectRejected("int", {{"2147483648", notInt32("2147483648")},
                         {"-2147483649", notInt32("-2147483649")},
                         {"99999999999", notInt32("99999999999")},
                         {"+1", notInteger("+1")},
                         {"01", notInteger("01")},
                         {"-0", notInteger("-0")},
                         {"00", notInteger("00")},
                         {"1.0", notInteger("1.0")},
                         {"1e3", notInteger("1e3")},
                         {"-", notInteger("-")},
                         {"--1", notInteger("--1")},
                         {"abc", notInteger("abc")}});
}

TEST(IntegerSyntax, Int64) {
  // After the two limits come a value of 19 digits and one of 18, on either side of the length
  // from which an overflow is possible.
  expectAccepted("long", {{"9223372036854775807", "9223372036854775807"},
                          {"-9223372036854775808", "-9223372036854775808"},
                          {"1000000000000000000", "1000000000000000000"},
                          {"-999999999999999999", "-999999999999999999"}});
  // One step past either limit gives the integer message, and so does a text of 21 digits. The
  // int64 message belongs to the two 20-digit texts whose wrapped sums, 1 and 0, look like valid
  // values, so the sign of the sum cannot reveal the overflow.
  expectRejected("long", {{"9223372036854775808", notInteger("9223372036854775808")},
                          {"-9223372036854775809", notInteger("-9223372036854775809")},
                          // 20 digits whose accumulation wraps below 2^63: 2^64 + 1,
                          // and 2^63 * 10, which wraps to exactly zero.
                          {"18446744073709551617", notInt64("18446744073709551617")},
                          {"92233720368547758080", notInt64("92233720368547758080")},
                          {"-09223372036854775807", notInteger("-09223372036854775807")},
                          {"123456789012345678901", notInteger("123456789012345678901")},
                          {"007", notInteger("007")}});
}

// The tolong operation converts its argument directly. It bypasses the token reader, which would
// report the end of the file for empty input.
TEST(IntegerSyntax, EmptyTextConvertsToZero) {
  expectReaderRun({"", {"tolong="}, "long:0\n", 0});
  expectReaderRun({"", {"tolong=-"}, outputFormatError(notInteger("-")), 2});
}

TEST(Doubles, PlainFormsAreAcceptedAndTheWholeTokenMustBeANumber) {
  // Results are printed with six significant digits, which is why 1234567 comes back as
  // 1.23457e+06.
  expectAccepted("double", {{"1", "1"},
                            {"-2.5", "-2.5"},
                            {"+3", "3"},
                            {"1e5", "100000"},
                            {"1.5E-3", "0.0015"},
                            {"0.0000001", "1e-07"},
                            {"1234567", "1.23457e+06"}});
  // "1,5" and "2x" start with a valid number, so a conversion that ignored the leftover characters
  // would accept them.
  expectRejected("double",
                 {{"1,5", notDouble("1,5")}, {"abc", notDouble("abc")}, {"2x", notDouble("2x")}});
}

// The finish message stops at the NUL byte, so only its start is compared.
TEST(Doubles, ATextWithANulByteIsNoNumber) {
  // An octal escape takes at most three digits, so this is '1', NUL, '5'. The length is given
  // because construction from the literal alone would stop at the NUL.
  const std::string text("1\0005", 3);
  const auto run = runReader(text, {"double"});
  EXPECT_TRUE(run.exitedWith(2));
  EXPECT_EQ(run.out.rfind("wrong output format Expected double, but \"1", 0), 0u) << run.out;
}

// Tokens longer than 1 MiB are quoted shortened; a checker still gets the
// whole token from nextToken. The double's token is no number from its first
// byte on: the platform's conversion may take time quadratic in the length
// of a number (Windows' does).
TEST(LongTokens, MessagesQuoteThemShortened) {
  // The first text is exactly 2^20 bytes long, the longest still quoted whole. The other two are
  // just above that.
  const std::string longest(1 << 20, '7'), longer = "1." + std::string(1 << 20, '5') + "x",
                                           noNumber = "x" + std::string(1 << 20, '5') + "1";
  // Keeps the first 30 and the last 31 bytes, so with the dots the quotation has 64.
  const auto shortened = [](const std::string& text) {
    return text.substr(0, 30) + "..." + text.substr(text.size() - 31);
  };
  expectRejected("int", {{longest, notInteger(longest)}, {longer, notInteger(shortened(longer))}});
  expectRejected("double", {{noNumber, notDouble(shortened(noNumber))}});
  // The int read afterwards shows that the long token was consumed to its end.
  expectReaderRun({longer + " 5", {"token", "int"}, "token:" + longer + "\nint:5\n", 0});
}

// An empty last field in the operation means no name, which selects the shorter wording. Both
// limits belong to the range, as 1 and 100000 show. Every comparison with NaN is false, so "nan"
// violates neither limit and is returned. Text that is no integer fails before its range is
// considered.
TEST(Ranges, MessagesNameTheParameterWhenItHasAName) {
  expectReaderRuns({
      {"0",
       {"int=1,100000,n"},
       outputFormatError("Integer parameter [name=n] equals to 0, violates the range [1, 100000]"),
       2},
      {"0", {"int=1,100000,"}, outputFormatError("Integer 0 violates the range [1, 100000]"), 2},
      {"-7", {"long=-5,5,"}, outputFormatError("Integer -7 violates the range [-5, 5]"), 2},
      {"1.5",
       {"double=0,1,p"},
       outputFormatError("Double parameter [name=p] equals to 1.5, violates the range [0, 1]"),
       2},
      {"0.0000001",
       {"double=0.5,1,"},
       outputFormatError("Double 1e-07 violates the range [0.5, 1]"),
       2},
      {"1 100000 5 5",
       {"int=1,100000,n", "int=1,100000,n", "long=5,5,", "double=5,5,"},
       "int:1\nint:100000\nlong:5\ndouble:5\n",
       0},
      {"nan", {"double=0,1,p"}, "double:nan\n", 0},
      {"x", {"int=1,2,n"}, outputFormatError(notInteger("x")), 2},
  });
}

// Lenient readers skip white space first, so blank input is the same as none, and the message
// names the number type wanted. A range changes nothing here.
TEST(EndOfFile, LenientReadersReportTheTypeExpected) {
  expectReaderRuns({
      {" \r\n\t\n ", {"int"}, outputFormatError("Unexpected end of file - int32 expected"), 2},
      {"", {"int=1,2,n"}, outputFormatError("Unexpected end of file - int32 expected"), 2},
      {"\n", {"long"}, outputFormatError("Unexpected end of file - int64 expected"), 2},
      {"  ", {"double"}, outputFormatError("Unexpected end of file - double expected"), 2},
      {"5 \x1A"
       "7",
       {"int", "int"},
       "int:5\n" + outputFormatError("Unexpected end of file - int32 expected"),
       2},
  });
}

// In strict mode the token reader fails first, so the message speaks of a token whatever type was
// asked for.
TEST(EndOfFile, StrictReadersReportTheMissingToken) {
  expectReaderRuns({
      {"", {"--strict", "int"}, stdinFail("Unexpected end of file - token expected"), 3},
      {" 1", {"--strict", "long"}, stdinFail("Unexpected white-space - token expected"), 3},
      {"\r\n", {"--strict", "double"}, stdinFail("Unexpected white-space - token expected"), 3},
  });
}

// A pair matches when the difference is below maxError or the result lies strictly between
// expected * (1 - maxError) and expected * (1 + maxError). For 1e10 and 1e-9 the bounds lie 10
// away, so +5 matches and +20 does not. For -4 and 0.25 they are -5 and -3. Huge values of the
// same sign match whatever their distance, and NaN matches only NaN.
TEST(DoublesMatch, AbsoluteRelativeAndHugeValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double expected, result, maxError;
    bool match;
  };
  for (const Case& c : std::vector<Case>{
           {1, 1.0000000001, 1e-9, true},
           {1e10, 1e10 + 5, 1e-9, true},
           {1e10, 1e10 + 20, 1e-9, false},
           {2e100, 3e100, 1e-9, true},
           {-2e100, -3e100, 1e-9, true},
           {2e100, -3e100, 1e-9, false},
           {2e100, 5, 1e-9, false},
           {5, 2e100, 1, false},
           {5, nan, 1, false},
           {nan, nan, 1e-9, true},
           {nan, 5, 1e-9, false},
           {-4, -4.5, 0.25, true},  // relative bounds of a negative value
           {-4, -5, 0.25, false},   // both bounds excluded
           {0, 0.5, 0.5, false},    // the absolute test is strict too
       }) {
    EXPECT_EQ(doublesMatch(c.expected, c.result, c.maxError), c.match)
        << c.expected << " " << c.result << " " << c.maxError;
  }
}

// For 1000 and 1001 the absolute error is 1 and the relative one 0.001, so the relative one is
// returned. An expected value of 0 has no relative error to divide out.
TEST(DoubleError, AbsoluteNearZeroElseTheSmallerOfBoth) {
  EXPECT_DOUBLE_EQ(doubleError(0, 1e-12), 1e-12);
  EXPECT_DOUBLE_EQ(doubleError(1000, 1001), 0.001);
  EXPECT_DOUBLE_EQ(doubleError(0.5, 1), 0.5);  // absolute 0.5 is below relative 1
  EXPECT_DOUBLE_EQ(doubleError(-1e-9, 1), 1 + 1e-9);
}

TEST(ValueText, IntegersAndTheGeneralFormatOfDoubles) {
  // The minimum is written as a subtraction because 2147483648 does not fit an int, so negating
  // that literal would give a wider type.
  EXPECT_EQ(valueText(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(valueText(-9223372036854775807LL - 1), "-9223372036854775808");
  EXPECT_EQ(valueText(0.5), "0.5");
  EXPECT_EQ(valueText(1e-7), "1e-07");
  EXPECT_EQ(valueText(1234567.0), "1.23457e+06");
  EXPECT_EQ(valueText(100.0), "100");
}
