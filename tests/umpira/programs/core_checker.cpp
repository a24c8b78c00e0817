// A checker whose verdict is named by the first word of its input file.
#include <cstdlib>
#include <string>

#include "umpira.h"

// Takes bytes up to a blank, a line end or the end of the data. The byte that ends the word is
// consumed too, so the stream then stands just past it. A stream that starts with such a byte
// gives an empty word, which matches no action in main.
static std::string firstWord(InStream& stream) {
  std::string word;
  for (int c = stream.takeChar(); c != EOF && c != ' ' && c != '\n' && c != '\r';
       c = stream.takeChar())
    word += static_cast<char>(c);
  return word;
}

// "--files COUNT NAME..." registers COUNT of the names given directly.
static void registerFromList(int count, char* names[]) {
  // Each name is a separate argument, and a call's argument count is fixed at compile time, so
  // every count needs its own call.
  switch (count) {
    case 2:
      registerCheckerFiles(2, names[0], names[1]);
      break;
    case 3:
      registerCheckerFiles(3, names[0], names[1], names[2]);
      break;
    case 4:
      registerCheckerFiles(4, names[0], names[1], names[2], names[3]);
      break;
    case 5:
      registerCheckerFiles(5, names[0], names[1], names[2], names[3], names[4]);
      break;
    default:
      registerCheckerFiles(6, names[0], names[1], names[2], names[3], names[4], names[5]);
  }
}

int main(int argc, char* argv[]) {
  setName("checker for %d tokens", 3);
  // With "--files 3 a b c", the count is 3 and names[0] is "a".
  if (argc > 2 && std::string(argv[1]) == "--files")
    registerFromList(std::atoi(argv[2]), argv + 3);
  else
    registerCheckerCommandLine(argc, argv);
  // One of the registrations above must have run before inputStream can be read.
  const std::string action = firstWord(inputStream);
  if (action == "accept") finish(Accepted, "answer is right");
  if (action == "wrong") quitf(WrongAnswer, "expected %d, found %d", 1, 2);
  if (action == "format") finish(PresentationError, std::string("bad layout"));
  if (action == "fail") finish(Fail, "jury is wrong");
  if (action == "extra") finish(ExtraOutput, "more data");
  if (action == "pc13") quitf(_pc(13), "result=%d", 5);
  if (action == "pc0") quitf(_pc(0), "nothing earned");
  if (action == "negative") finish(-1, "lost message");
  if (action == "escape") quitf(WrongAnswer, "%s", "<a & \"b\">\tend");
  // The '|' is no hex digit, so it ends the \x01 escape.
  if (action == "high-bytes") quitf(WrongAnswer, "%s", "\xC0\xFF\x01|");
  if (action == "answer-error") answerStream.finish(PresentationError, "Expected EOLN");
  if (action == "input-error") inputStream.finish(WrongAnswer, "Expected EOF");
  if (action == "long") quitf(WrongAnswer, "%s", std::string(3 << 20, 'x').c_str());
  if (action == "ensure") ensure(false, "50% off");
  // ensuref takes a format, so %% stands for a single percent sign.
  if (action == "ensuref") ensuref(false, "100%% sure");
  // Both true conditions must let the program go on to the final verdict.
  if (action == "ensure-true") {
    ensure(true, "not shown");
    ensuref(true, "%s", "not shown");
    finish(Accepted, "still running");
  }
  return 0;
}
