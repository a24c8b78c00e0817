// Expectations, tokens and lines, read as a checker reads a contestant's
// output (lenient) and as a validator reads its input (strict).
#include <gtest/gtest.h>

#include "readers_run.h"

using namespace std::string_literals;

// A row gives the input, the operations, the exact output and the exit code. Inside a token 0x1A
// is an ordinary byte, while 0xFF separates tokens just as a blank does.
TEST(LenientTokens, AnyMixOfWhitespaceSeparatesTokens) {
  // The literals are split because a hex escape takes in every hex digit that follows: without the
  // break, the c of "cd" would become part of \x1A.
  expectReaderRuns({
      {" a\tb\n\nc\r\n  d \r\n",
       {"token", "token", "token", "token"},
       "token:a\ntoken:b\ntoken:c\ntoken:d\n",
       0},
      {"ab\x1A"s
       "cd e",
       {"token", "token"},
       "token:ab\x1A"s
       "cd\ntoken:e\n",
       0},
      {"ab\xFF"
       "cd",
       {"token", "token"},
       "token:ab\ntoken:cd\n",
       0},
  });
}

// Here 0x1A comes where a token would begin, and there it ends the data: the y behind it is never
// reached. White space alone counts as no token either.
TEST(LenientTokens, EndOfDataWhereATokenMustBegin) {
  const std::string eof = outputFormatError("Unexpected end of file - token expected");
  expectReaderRuns({
      {"", {"token"}, eof, 2},
      {" \r\n\t\n", {"token"}, eof, 2},
      {"x \x1A"
       "y",
       {"token", "token"},
       "token:x\n" + eof,
       2},
  });
}

// LF, CR LF, 0x1A and the end of the data each finish a line. The CR LF and the LF after "two" are
// two line ends, which gives the empty third line.
TEST(LenientLines, EveryLineEndFormIsConsumed) {
  expectReaderRuns({
      {"one\ntwo\r\n\nthree",
       {"line", "line", "line", "line"},
       "line:one\nline:two\nline:\nline:three\n",
       0},
      {"x\x1Ay\n", {"line", "line"}, "line:x\nline:y\n", 0},
      {"skip me\nkept\n", {"nextline", "line"}, "nextline\nline:kept\n", 0},
  });
}

// Reading a line at the end never fails, so a loop that waits for a failure would not stop. Such a
// loop has to ask for the end of the file itself.
TEST(LenientLines, EndOfFileGivesAnEmptyLineEveryTime) {
  expectReaderRuns({
      {"", {"line", "line", "line"}, "line:\nline:\nline:\n", 0},
      {"last", {"line", "line", "line"}, "line:last\nline:\nline:\n", 0},
  });
}

// CR LF must count as one end: were it two, an empty line would appear between b and c. Three lone
// CRs give three empty lines, and then z is still read.
TEST(LenientLines, ALoneCarriageReturnEndsALineAndReadingMovesOn) {
  expectReaderRuns({
      {"a\rb\r\nc", {"line", "line", "line", "line"}, "line:a\nline:b\nline:c\nline:\n", 0},
      {"\r\r\rz", {"line", "line", "line", "line"}, "line:\nline:\nline:\nline:z\n", 0},
  });
}

// The end of the data satisfies eoln and leaves eof satisfied as well, so a last line without a
// line end passes. Blanks are not skipped first, which is why " \n" fails.
TEST(LenientExpectations, LineEndAndEndOfFile) {
  expectReaderRuns({
      {"\n", {"eoln", "eof"}, "eoln\neof\n", 0},
      {"\r\n", {"eoln", "eof"}, "eoln\neof\n", 0},
      {"", {"eoln", "eof"}, "eoln\neof\n", 0},
      {"\x1A"
       "junk",
       {"eoln"},
       "eoln\n",
       0},
      {"\x1A"
       "junk",
       {"eof"},
       "eof\n",
       0},
      {" \n", {"eoln"}, outputFormatError("Expected EOLN"), 2},
      {"abc", {"eof"}, outputFormatError("Expected EOF"), 2},
  });
}

// CR and LF are named by number, while y and even a tab are quoted as they are. At the end of the
// data the quoted byte is 0xFF, which is what EOF, -1, becomes when it is cut down to a char.
TEST(Expectations, ExpectCharNamesTheByteFound) {
  expectReaderRuns({
      {"x", {"char=x", "eof"}, "char\neof\n", 0},
      {"\n", {"char=x"}, outputFormatError("Unexpected character #10, but 'x' expected"), 2},
      {"\r", {"space"}, outputFormatError("Unexpected character #13, but ' ' expected"), 2},
      {"y", {"char=x"}, outputFormatError("Unexpected character 'y', but 'x' expected"), 2},
      {"\t", {"space"}, outputFormatError("Unexpected character '\t', but ' ' expected"), 2},
      {"", {"char=x"}, outputFormatError("Unexpected character '\xFF', but 'x' expected"), 2},
      {"\r\n", {"--strict", "space"}, stdinFail("Unexpected character #13, but ' ' expected"), 3},
  });
}

// A run stops at its first failure, so the lines printed before the message show how far it got.
// In "1  2" the space operation takes one blank, and the second one makes the next int fail.
TEST(StrictReading, NumbersSeparatedByOneBlankOnACrLfLine) {
  const std::vector<std::string> ops{"--strict", "int", "space", "int", "eoln", "eof"};
  expectReaderRuns({
      {"1 2\r\n", ops, "int:1\nspace\nint:2\neoln\neof\n", 0},
      {"1 2\n", ops, "int:1\nspace\nint:2\n" + stdinFail("Expected EOLN"), 3},
      {"1 2", ops, "int:1\nspace\nint:2\n" + stdinFail("Expected EOLN"), 3},
      {"1 2 \r\n", ops, "int:1\nspace\nint:2\n" + stdinFail("Expected EOLN"), 3},
      {"1 2\r\r\n", ops, "int:1\nspace\nint:2\n" + stdinFail("Expected EOLN"), 3},
      {"1  2\r\n", ops, "int:1\nspace\n" + stdinFail("Unexpected white-space - token expected"), 3},
      {"1 2\r\n\r\n", ops, "int:1\nspace\nint:2\neoln\n" + stdinFail("Expected EOF"), 3},
  });
}

// The white-space check comes before the token is looked at, and a line end counts as white space
// here. Empty input gets a message of its own.
TEST(StrictReading, NoWhitespaceIsSkippedBeforeAToken) {
  const std::string blank = stdinFail("Unexpected white-space - token expected");
  expectReaderRuns({
      {" a", {"--strict", "token"}, blank, 3},
      {"\ta", {"--strict", "token"}, blank, 3},
      {"\na", {"--strict", "token"}, blank, 3},
      {"\r\na", {"--strict", "token"}, blank, 3},
      {"", {"--strict", "token"}, stdinFail("Unexpected end of file - token expected"), 3},
  });
}

// Even the last line needs its CR LF: "ab" at the end of the input fails, where the lenient reader
// returns it. A CR without an LF is refused as well.
TEST(StrictReading, LinesMustEndWithCrLf) {
  expectReaderRuns({
      {"ab cd\r\n\r\n", {"--strict", "line", "line", "eof"}, "line:ab cd\nline:\neof\n", 0},
      {"ab\n", {"--strict", "line"}, stdinFail("Expected EOLN"), 3},
      {"ab\rcd\r\n", {"--strict", "line"}, stdinFail("Expected EOLN"), 3},
      {"ab", {"--strict", "line"}, stdinFail("Expected EOLN"), 3},
      {"", {"--strict", "line"}, stdinFail("Expected EOLN"), 3},
  });
}

// Only the true end of the input ends strict data: 0x1A and 0xFF are bytes
// like any other, so nothing after the last line end can slip through.
TEST(StrictReading, CtrlZAndFFAreOrdinaryBytes) {
  // The token row stops only at the blank, so both bytes are part of the token. The last row shows
  // the same for numbers: 0x1A stays attached to the 1 and spoils the integer.
  expectReaderRuns({
      {"\x1A", {"--strict", "eof"}, stdinFail("Expected EOF"), 3},
      {"\xFF", {"--strict", "eof"}, stdinFail("Expected EOF"), 3},
      {"\x1A"
       "a\xFF"
       "b c",
       {"--strict", "token"},
       "token:\x1A"
       "a\xFF"
       "b\n",
       0},
      {"a\x1A"
       "b\xFF\r\n",
       {"--strict", "line", "eof"},
       "line:a\x1A"
       "b\xFF\neof\n",
       0},
      {"1\x1A", {"--strict", "int"}, stdinFail("Expected integer, but \"1\x1A\" found"), 3},
  });
}
