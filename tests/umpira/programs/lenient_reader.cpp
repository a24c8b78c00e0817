// A checker-style reader for the tests: reads standard input in lenient mode
// as a contestant's output (or, after "--strict", in strict mode as a
// validator's input), performing the operations named by its arguments and
// printing one line per result:
//   token line nextline int long double eoln eof space ateof ateoln
//   char=C  int=MIN,MAX,NAME  long=MIN,MAX,NAME  double=MIN,MAX,NAME
//   tolong=TEXT  todouble=TEXT   (convert TEXT itself, not the input)
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "umpira.h"

namespace {

struct Range {
  std::string min, max, name;
};

Range parseRange(const std::string& text) {
  Range range;
  std::istringstream parts(text);
  std::getline(parts, range.min, ',');
  std::getline(parts, range.max, ',');
  std::getline(parts, range.name);
  return range;
}

void print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void perform(InStream& in, const std::string& op) {
  const auto eq = op.find('=');
  const std::string name = op.substr(0, eq);
  const std::string arg = eq == std::string::npos ? "" : op.substr(eq + 1);
  const bool ranged = eq != std::string::npos;
  if (name == "token") return print("token:" + in.readToken());
  if (name == "line") return print("line:" + in.readString());
  if (name == "nextline") return in.nextLine(), print("nextline");
  if (name == "eoln") return in.expectEoln(), print("eoln");
  if (name == "eof") return in.expectEof(), print("eof");
  if (name == "space") return in.expectSpace(), print("space");
  if (name == "char") return in.expectChar(arg.at(0)), print("char");
  if (name == "ateof") return print(in.atEof() ? "ateof:1" : "ateof:0");
  if (name == "ateoln") return print(in.atEoln() ? "ateoln:1" : "ateoln:0");
  if (name == "tolong") return print("long:" + valueText(stringToLongLong(in, arg)));
  if (name == "todouble") return print("double:" + valueText(stringToDouble(in, arg)));
  const Range r = parseRange(arg);
  if (name == "int")
    return print("int:" + valueText(ranged
                                        ? in.readInteger(std::stoi(r.min), std::stoi(r.max), r.name)
                                        : in.readInteger()));
  if (name == "long")
    return print("long:" + valueText(ranged
                                         ? in.readLong(std::stoll(r.min), std::stoll(r.max), r.name)
                                         : in.readLong()));
  if (name == "double")
    return print("double:" + valueText(ranged
                                           ? in.readReal(std::stod(r.min), std::stod(r.max), r.name)
                                           : in.readReal()));
  print("unknown operation " + op);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> ops(argv + 1, argv + argc);
  InStream* in = &outputStream;
  if (!ops.empty() && ops.front() == "--strict") {
    ops.erase(ops.begin());
    registerValidation();
    in = &inputStream;
  } else {
    outputStream.attach(stdin, Output);
  }
  for (const auto& op : ops) perform(*in, op);
  return 0;
}
