// The byte model of the character primitives and tests, in both modes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "case_names.h"
#include "run_program.h"
#include "umpira.h"

namespace {

using testing_support::TempDir;
using testing_support::writeFile;

// Checks what InStream's character primitives, end tests and readers return and what they leave
// unread, over files holding chosen bytes. ByteStream writes the bytes to a temporary file and
// opens it in the asked mode; each ByteModel row runs one operation on a fresh stream, then drains
// it with rest() to compare the unread bytes. As rest() consumes what it returns, it has to come
// after the operation under test. The separate tests further down cover sequences of calls:
// reading on at the end, a missing file, reopening, and readers that cross the end of a block.
enum Mode { lenient, strict };

// A stream over the given bytes, opened the way a checker opens its files.
class ByteStream {
 public:
  // strictMode is set after open but before the first read, so the whole content is read by the
  // rules of one mode.
  ByteStream(const std::string& bytes, Mode mode) {
    writeFile(dir_ / "data", bytes);
    stream.open((dir_ / "data").string(), Input);
    stream.strictMode = mode == strict;
  }
  // The body runs before the members are destroyed, and dir_, declared after stream, goes first.
  // Closing here means the file is closed by the time its directory object is destroyed.
  ~ByteStream() { stream.closeFile(); }

  // Every byte still unread, as takeChar gives them.
  std::string rest() {
    std::string bytes;
    // c stays an int so that a byte 0xFF, taken as 255, differs from EOF and is collected instead
    // of ending the loop.
    for (int c = stream.takeChar(); c != EOF; c = stream.takeChar()) bytes += static_cast<char>(c);
    return bytes;
  }

  InStream stream;

 private:
  TempDir dir_;
};

// The result is an int for every operation: 0 or 1 for a yes-or-no test, a character code or EOF
// for a read, and a fixed 0 where nothing is returned.
struct TestCase {
  const char* what;
  Mode mode;
  std::string bytes;
  std::function<int(InStream&)> operation;
  int result;
  std::string rest;  // what is left unread afterwards
};

// The cast gives the yes-or-no tests the same signature as the character reads, so one table can
// hold both.
const auto atEof = [](InStream& s) { return int(s.atEof()); };
const auto atEofAfterBlanks = [](InStream& s) { return int(s.atEofAfterBlanks()); };
const auto atEoln = [](InStream& s) { return int(s.atEoln()); };
const auto atEolnAfterBlanks = [](InStream& s) { return int(s.atEolnAfterBlanks()); };
const auto lookChar = [](InStream& s) { return s.lookChar(); };
const auto takeChar = [](InStream& s) { return s.takeChar(); };
// Returns the byte as it was taken, so a row shows separately what takeChar gave and whether the
// pushback restored it: 0xFF gives 255 in both modes, but only strict mode has it back afterwards.
const auto takeAndPushBack = [](InStream& s) {
  int c = s.takeChar();
  s.pushBackChar(c);
  return c;
};
// The 0 says nothing; such a row is decided by its unread bytes alone.
const auto skipWhitespace = [](InStream& s) {
  s.skipWhitespace();
  return 0;
};

class ByteModel : public testing::TestWithParam<TestCase> {};

TEST_P(ByteModel, ResultAndUnreadBytes) {
  const TestCase& c = GetParam();
  ByteStream data(c.bytes, c.mode);
  EXPECT_EQ(c.operation(data.stream), c.result);
  EXPECT_EQ(data.rest(), c.rest);
}

// Each case is named by what it shows.
const auto byWhat = testing_support::namedBy([](const TestCase& c) { return c.what; });

// Kept apart and joined with +, because a hex escape swallows every hex digit after it: "\x1Aab"
// would be one escape, not 0x1A followed by "ab".
const std::string ctrlZ = "\x1A";
const std::string byteFF = "\xFF";

// An end test can consume what it finds. atEof takes the Ctrl-Z or 0xFF it accepts as the end, so
// 0x1A "ab" leaves "ab"; atEoln takes the line end, and drops a lone CR even when it answers 0.
// The variants that skip blanks lose those blanks whatever the answer.
INSTANTIATE_TEST_SUITE_P(
    Lenient, ByteModel,
    testing::Values(
        TestCase{"empty file is at its end", lenient, "", atEof, 1, ""},
        TestCase{"a line end is data", lenient, "\r\n", atEof, 0, "\r\n"},
        TestCase{"only blanks and line ends remain", lenient, " \r\n\t\n", atEofAfterBlanks, 1, ""},
        TestCase{"Ctrl-Z ends the data and is consumed", lenient, ctrlZ + "ab", atEof, 1, "ab"},
        TestCase{"0xFF ends the data", lenient, byteFF + "ab", atEof, 1, "ab"},
        TestCase{"LF ends a line", lenient, "\nx", atEoln, 1, "x"},
        TestCase{"CR LF ends a line", lenient, "\r\nx", atEoln, 1, "x"},
        TestCase{"end of file ends a line", lenient, "", atEoln, 1, ""},
        TestCase{"Ctrl-Z ends a line", lenient, ctrlZ + "x", atEoln, 1, "x"},
        TestCase{"a byte is not a line end", lenient, "x\n", atEoln, 0, "x\n"},
        TestCase{"a lone CR is passed over", lenient, "\rx", atEoln, 0, "x"},
        TestCase{"blanks and tabs before CR LF", lenient, " \t \r\nx", atEolnAfterBlanks, 1, "x"},
        TestCase{"blanks before a byte are gone", lenient, "  \ty", atEolnAfterBlanks, 0, "y"},
        TestCase{"takeChar gives 0xFF as 255", lenient, byteFF, takeChar, 255, ""},
        TestCase{"lookChar sees 0xFF as the end and loses it", lenient, byteFF + "a", lookChar, EOF,
                 "a"},
        TestCase{"lookChar keeps an ordinary byte", lenient, "ab", lookChar, 'a', "ab"},
        TestCase{"a high byte survives pushback", lenient, "\xC0z", takeAndPushBack, 0xC0, "\xC0z"},
        TestCase{"a pushed-back 0xFF is gone", lenient, byteFF + "a", takeAndPushBack, 255, "a"},
        TestCase{"whitespace is skipped up to another byte", lenient, " \t\r\n" + ctrlZ,
                 skipWhitespace, 0, ctrlZ}),
    byWhat);

// Here atEoln accepts CR LF and nothing else, so LF alone, the end of the file, 0x1A and 0xFF all
// answer 0 and stay unread. An answer of 0 still does not mean an untouched stream: a lone CR and
// skipped blanks are gone, as "  \n" leaving "\n" shows.
INSTANTIATE_TEST_SUITE_P(
    Strict, ByteModel,
    testing::Values(
        TestCase{"empty file is at its end", strict, "", atEof, 1, ""},
        TestCase{"a line end is data", strict, "\r\n", atEof, 0, "\r\n"},
        TestCase{"only blanks and line ends remain", strict, "\r\n", atEofAfterBlanks, 1, ""},
        TestCase{"Ctrl-Z is data", strict, ctrlZ + "ab", atEof, 0, ctrlZ + "ab"},
        TestCase{"0xFF is data", strict, byteFF + "ab", atEof, 0, byteFF + "ab"},
        TestCase{"Ctrl-Z after blanks is data", strict, "\r\n" + ctrlZ, atEofAfterBlanks, 0, ctrlZ},
        TestCase{"0xFF after blanks is data", strict, " " + byteFF, atEofAfterBlanks, 0, byteFF},
        TestCase{"CR LF ends a line", strict, "\r\nx", atEoln, 1, "x"},
        TestCase{"LF alone is not a line end and stays", strict, "\nx", atEoln, 0, "\nx"},
        TestCase{"end of file is not a line end", strict, "", atEoln, 0, ""},
        TestCase{"Ctrl-Z is not a line end and stays", strict, ctrlZ, atEoln, 0, ctrlZ},
        TestCase{"0xFF is not a line end and stays", strict, byteFF, atEoln, 0, byteFF},
        TestCase{"a lone CR is passed over", strict, "\rx", atEoln, 0, "x"},
        TestCase{"blanks and tabs before CR LF", strict, " \t\r\nx", atEolnAfterBlanks, 1, "x"},
        TestCase{"blanks before LF are gone", strict, "  \n", atEolnAfterBlanks, 0, "\n"},
        TestCase{"lookChar gives 0xFF as 255 and keeps it", strict, byteFF + "a", lookChar, 255,
                 byteFF + "a"},
        TestCase{"a pushed-back 0xFF stays", strict, byteFF + "a", takeAndPushBack, 255,
                 byteFF + "a"},
        TestCase{"0xFF is not whitespace", strict, " \r\n" + byteFF + "a", skipWhitespace, 0,
                 byteFF + "a"},
        TestCase{"Ctrl-Z is not whitespace", strict, "\t" + ctrlZ, skipWhitespace, 0, ctrlZ}),
    byWhat);

// Only the true end of the input ends a strict stream, wherever 0x1A and 0xFF stand.
TEST(StrictStream, EveryByteIsCountedBeforeTheEnd) {
  // Eight bytes, with 0x1A and 0xFF in the middle and another 0xFF last, so taking either for the
  // end would leave seen shorter than bytes.
  const std::string bytes = "5\r\n" + ctrlZ + byteFF + "\r\n" + byteFF;
  ByteStream data(bytes, strict);
  std::string seen;
  while (!data.stream.atEof()) seen += static_cast<char>(data.stream.takeChar());
  EXPECT_EQ(seen, bytes);
  EXPECT_TRUE(data.stream.atEof());
  // EOF after the last 0xFF shows that the byte and the end stay distinct.
  EXPECT_EQ(data.stream.takeChar(), EOF);
}

// Pushing back EOF must add no character: the stream is still at its end afterwards, for atEof as
// for lookChar.
TEST(LenientStream, EndOfFileStaysTheEnd) {
  ByteStream data("a", lenient);
  EXPECT_EQ(data.stream.takeChar(), 'a');
  EXPECT_EQ(data.stream.takeChar(), EOF);
  data.stream.pushBackChar(EOF);
  EXPECT_TRUE(data.stream.atEof());
  EXPECT_EQ(data.stream.lookChar(), EOF);
}

// An input or answer file that was missing reads as empty.
TEST(MissingFile, LenientTestsSeeAnEmptyStream) {
  // The name is never created in the fresh directory. No mode is set either, so the default has to
  // be lenient for atEoln to hold at the end, where a strict stream answers 0.
  TempDir dir;
  InStream stream;
  stream.open((dir / "absent").string(), Answer);
  EXPECT_TRUE(stream.isOpen);
  // An open stream may thus have a null handle; isOpen alone does not promise one.
  EXPECT_EQ(stream.handle, nullptr);
  EXPECT_TRUE(stream.atEof());
  EXPECT_TRUE(stream.atEofAfterBlanks());
  EXPECT_TRUE(stream.atEoln());
  EXPECT_TRUE(stream.atEolnAfterBlanks());
  EXPECT_EQ(stream.takeChar(), EOF);
  EXPECT_EQ(stream.lookChar(), EOF);
}

// Reopening has to drop the pushed-back 'x', or the rest would read "xxy". The second reopen
// follows a complete drain and shows that the end state is cleared too.
TEST(Reopen, StartsAgainFromTheBeginning) {
  ByteStream data("xy", lenient);
  EXPECT_EQ(data.stream.takeChar(), 'x');
  data.stream.pushBackChar('x');
  data.stream.reopen();
  EXPECT_EQ(data.rest(), "xy");
  data.stream.reopen();
  EXPECT_FALSE(data.stream.atEof());
}

// The readers scan the file a block at a time; what they leave unread, and
// what a pushback replaces, are as if each byte were read on its own.
TEST(BlockReading, APushBackTakesThePlaceOfTheByteThatEndedAToken) {
  // The blank is what ended the token "ab". The pushed-back 'x' replaces it, so the rest is "xcd"
  // and not "x cd".
  ByteStream data("ab cd", lenient);
  EXPECT_EQ(data.stream.nextToken(), "ab");
  data.stream.pushBackChar('x');
  EXPECT_EQ(data.rest(), "xcd");
}

TEST(BlockReading, PushingBackTheEndKeepsTheByteThatEndedAToken) {
  // With EOF nothing is replaced, so the blank that ended the token is still the next byte.
  ByteStream data("ab cd", strict);
  EXPECT_EQ(data.stream.nextToken(), "ab");
  data.stream.pushBackChar(EOF);
  EXPECT_EQ(data.rest(), " cd");
}

TEST(BlockReading, LenientByteFFEndingATokenIsGone) {
  // The 0xFF ends the number as the end of data would and is consumed with it, leaving only "3".
  ByteStream data("12" + byteFF + "3", lenient);
  EXPECT_EQ(data.stream.readInt(), 12);
  EXPECT_EQ(data.rest(), "3");
}

// Every alignment of values and texts against the end of the first block
// (64 KiB) and of a token longer than a block.
TEST(BlockReading, ValuesAndTextsAcrossTheEndOfABlock) {
  const std::string longToken(70000, 'z');
  // The first number starts at offset lead. At 65525 its twelve digits reach offset 65536, so the
  // last one lies in the second block; from 65536 on the whole number does. The long token starts
  // 20 bytes after lead and spans the end of the second block, 131072, in each round.
  for (int lead = 65525; lead <= 65540; ++lead) {
    SCOPED_TRACE(lead);
    ByteStream lenientData(
        std::string(lead, ' ') + "123456789012 -9 2.5 " + longToken + " tail\r\nnext line\n",
        lenient);
    InStream& in = lenientData.stream;
    EXPECT_EQ(in.readLong(), 123456789012LL);
    EXPECT_EQ(in.readInt(), -9);
    EXPECT_EQ(in.readDouble(), 2.5);
    EXPECT_EQ(in.nextToken(), longToken);
    EXPECT_EQ(in.nextToken(), "tail");
    // nextToken leaves the line end after "tail" unread, so this line is empty and the next call
    // gets the following one.
    EXPECT_EQ(in.readLine(), "");
    EXPECT_EQ(in.readLine(), "next line");
    EXPECT_TRUE(in.atEof());

    // With lead - 2 letters and CR LF, the first number again starts at offset lead. At lead 65537
    // the CR is the last byte of the first block and the LF the first of the second.
    ByteStream strictData(std::string(lead - 2, 'x') + "\r\n1000000000 -1000000000\r\n7 8\r\n",
                          strict);
    InStream& st = strictData.stream;
    EXPECT_EQ(st.readLine().size(), static_cast<std::size_t>(lead - 2));
    EXPECT_EQ(st.readInt(), 1000000000);
    // A strict readInt does not skip white space, so each separator has to be consumed by its own
    // call before the next number.
    st.expectSpace();
    EXPECT_EQ(st.readInt(), -1000000000);
    st.expectEoln();
    EXPECT_EQ(st.readInt(), 7);
    st.expectSpace();
    EXPECT_EQ(st.readInt(), 8);
    st.expectEoln();
    st.expectEof();
  }
}

}  // namespace
