#include "proof_record.h"

#include <sstream>
#include <stdexcept>
#include <vector>

#include "file_text.h"
#include "visible_text.h"

namespace {

// Fields are separated by tabs; a field's own tabs and line ends are escaped.
std::string recordLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + escaped(fields[i]);
  return line + "\n";
}

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(unescaped(field));
  return fields;
}

}  // namespace

std::string proofRecordText(const ProofRecord& record) {
  std::string text =
      "# What ./prepare proved of these tests (report.md and report.html show it).\n"
      "# bad-file: origin, what is wrong, the line expected, what the validator printed, how it "
      "ended, held or FAILED\n";
  std::vector<std::string> mutated{"mutated-tests"};
  for (int t : record.validator.mutatedTests) mutated.push_back(std::to_string(t));
  text += recordLine(mutated);
  for (const BadFileVerdict& v : record.validator.verdicts)
    text += recordLine({"bad-file", v.origin, v.description, v.expected, v.printed, v.ending,
                        v.held ? "held" : "FAILED"});
  return text;
}

ProofRecord proofRecordFromText(const std::string& text) {
  ProofRecord record;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const auto f = fieldsOf(line);
    auto fail = [&]() {
      throw std::runtime_error(std::string(kProofRecordName) + ", line " + std::to_string(number) +
                               ": cannot read it");
    };
    if (f[0] == "mutated-tests") {
      for (size_t i = 1; i < f.size(); ++i) {
        try {
          record.validator.mutatedTests.push_back(std::stoi(f[i]));
        } catch (const std::exception&) {
          fail();
        }
      }
    } else if (f[0] == "bad-file" && f.size() == 7) {
      record.validator.verdicts.push_back({f[1], f[2], f[3], f[4], f[5], f[6] == "held"});
    } else {
      fail();
    }
  }
  return record;
}

std::optional<ProofRecord> loadProofRecord(const std::filesystem::path& problemDir) {
  const std::filesystem::path file = problemDir / kProofRecordName;
  if (!std::filesystem::exists(file)) return std::nullopt;
  return proofRecordFromText(readFileText(file));
}
