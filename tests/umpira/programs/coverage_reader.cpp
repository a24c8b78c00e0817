// A validator-style program whose ranged reads carry coverage labels. With
// "--coverage FILE" first it records them and writes FILE at the end. The
// other arguments come in fives, one read each, the values on standard
// input one blank apart:
//   <int|long|double> <name> <label> <min> <max>
// where a name or a label "-" stands for none.
#include <string>

#include "umpira.h"

namespace {

std::string nameOf(const char* word) {
  return std::string(word) == "-" ? "" : word;
}

// The reader of the kind, with the label or without one.
void readOne(char* read[]) {
  const std::string kind = read[0], name = nameOf(read[1]);
  const bool labelled = std::string(read[2]) != "-";
  const umpira::Label label(read[2]);
  if (kind == "int") {
    const int min = std::stoi(read[3]), max = std::stoi(read[4]);
    if (labelled)
      inputStream.readInt(min, max, name, label);
    else
      inputStream.readInt(min, max, name);
  } else if (kind == "long") {
    const long long min = std::stoll(read[3]), max = std::stoll(read[4]);
    if (labelled)
      inputStream.readLong(min, max, name, label);
    else
      inputStream.readLong(min, max, name);
  } else {
    const double min = std::stod(read[3]), max = std::stod(read[4]);
    if (labelled)
      inputStream.readDouble(min, max, name, label);
    else
      inputStream.readDouble(min, max, name);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  registerValidation();
  const char* file = umpira::coverageFileArgument(argc, argv);
  if (file != nullptr) umpira::recordCoverage(file);
  const int first = file != nullptr ? 3 : 1;
  for (int i = first; i + 4 < argc; i += 5) {
    if (i != first) inputStream.expectSpace();
    readOne(argv + i);
  }
  umpira::writeCoverage();
  return 0;
}
