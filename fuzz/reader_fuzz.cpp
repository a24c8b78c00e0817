// Arbitrary bytes read by a script of reader calls, in lenient or strict
// mode: each call must return a value or end the run, never crash or hang.
// The first byte picks the mode, the next ones the calls, the rest is the text.
// Lenient lines are also read to the end: each call must consume a byte.
#include <algorithm>
#include <cstdlib>

#include "reading_fuzz.h"

namespace {

constexpr size_t kScriptLength = 8;
constexpr int kCalls = 64;

void call(InStream& in, uint8_t op) {
  switch (op % 16) {
    case 0:
      in.nextToken();
      break;
    case 1:
      in.readLine();
      break;
    case 2:
      in.readInt();
      break;
    case 3:
      in.readLong();
      break;
    case 4:
      in.readDouble();
      break;
    case 5:
      in.readInt(-5, 5, op & 16 ? "x" : "");
      break;
    case 6:
      in.readDouble(0, 1, op & 16 ? "x" : "");
      break;
    case 7:
      in.expectEoln();
      break;
    case 8:
      in.expectEof();
      break;
    case 9:
      in.expectSpace();
      break;
    case 10:
      in.expectChar(static_cast<char>(op));
      break;
    case 11:
      in.atEof();
      break;
    case 12:
      in.atEoln();
      break;
    case 13:
      in.atEofAfterBlanks();
      break;
    case 14:
      in.atEolnAfterBlanks();
      break;
    default:
      in.nextLine();
      break;
  }
}

void runScript(const uint8_t* script, size_t length, const uint8_t* text, size_t size,
               bool strict) {
  readBytes(inputStream, text, size, strict);
  try {
    for (int i = 0; i < kCalls && length > 0; ++i) call(inputStream, script[i % length]);
    inputStream.closeFile();
  } catch (const RunEnded&) {
  }
}

void readAllLines(const uint8_t* text, size_t size) {
  readBytes(inputStream, text, size, /*strict=*/false);
  size_t lines = 0;
  while (!inputStream.atEof()) {
    inputStream.readLine();
    if (++lines > size) std::abort();  // a call that consumed nothing
  }
  inputStream.closeFile();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  endRunsByThrowing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool strict = data[0] & 1;
  const size_t length = std::min(kScriptLength, size - 1);
  const uint8_t* text = data + 1 + length;
  const size_t textSize = size - 1 - length;
  runScript(data + 1, length, text, textSize, strict);
  readAllLines(text, textSize);
  return 0;
}
