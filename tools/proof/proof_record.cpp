/*
 * Turns a proof record into tab-separated lines and back. The first field of a line names its
 * kind, and the writer and the reader must agree on each kind's field order and count, so a change
 * to one needs the same change in the other. Both use the same escaping, which keeps a tab or line
 * end inside a value from splitting it. The line with the number of tests sizes the per-test
 * lists, so it has to come before the lines that fill them.
 */
#include "proof_record.h"

#include <limits>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "file_text.h"
#include "number_text.h"
#include "visible_text.h"

namespace {

// Fields are separated by tabs; a field's own tabs and line ends are escaped.
std::string recordLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + escaped(fields[i]);
  return line + "\n";
}

// Splitting comes before unescaping, so an escaped tab turns back into a real one only when it can
// no longer part two fields. getline gives nothing after a last tab, so a final empty field would
// be lost; the writer ends its lines with a number, a verdict word or a kind name.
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
      "# group: name, first and last test; bad-file: origin, what is wrong, the line expected,\n"
      "# what the validator printed, how it ended, held or FAILED; coverage: test, label, least\n"
      "# and most value read, the range asked (a test without coverage lines has none);\n"
      "# features: test, n, deepest nesting, segments without a container, wrong claimed\n"
      "# answers, the width of a depth bin; lengths, depths: test, the segments in each bin\n";
  text += recordLine({"tests", std::to_string(record.coverage.size())});
  for (const NamedRange& g : record.groups)
    text += recordLine({"group", g.name, std::to_string(g.first), std::to_string(g.last)});
  std::vector<std::string> mutated{"mutated-tests"};
  for (int t : record.validator.mutatedTests) mutated.push_back(std::to_string(t));
  text += recordLine(mutated);
  for (const BadFileVerdict& v : record.validator.verdicts)
    text += recordLine({"bad-file", v.origin, v.description, v.expected, v.printed, v.ending,
                        v.held ? "held" : "FAILED"});
  for (size_t t = 0; t < record.coverage.size(); ++t) {
    // A test without coverage writes no line, and the reader leaves it at the nullopt it got from
    // the tests line.
    if (!record.coverage[t]) continue;
    for (const LabelRange& r : *record.coverage[t])
      text += recordLine({"coverage", std::to_string(t + 1), r.label, std::to_string(r.least),
                          std::to_string(r.most), std::to_string(r.low), std::to_string(r.high)});
  }
  for (size_t t = 0; t < record.features.size(); ++t) {
    const TestFeatures& f = record.features[t];
    const std::string test = std::to_string(t + 1);
    text += recordLine({"features", test, std::to_string(f.n), std::to_string(f.deepestNesting),
                        std::to_string(f.withoutContainer), std::to_string(f.wrongClaims),
                        std::to_string(f.depthBinWidth)});
    for (const auto& [name, counts] :
         {std::pair{"lengths", &f.lengthCounts}, std::pair{"depths", &f.depthCounts}}) {
      std::vector<std::string> fields{name, test};
      for (long long c : *counts) fields.push_back(std::to_string(c));
      text += recordLine(fields);
    }
  }
  return text;
}

ProofRecord proofRecordFromText(const std::string& text) {
  ProofRecord record;
  std::istringstream lines(text);
  int lineNumber = 0;
  for (std::string line; std::getline(lines, line);) {
    ++lineNumber;
    // Past this check the line holds at least one character, so fieldsOf gives at least one field
    // and f[0] exists.
    if (line.empty() || line[0] == '#') continue;
    const auto f = fieldsOf(line);
    auto fail = [&]() -> void {
      throw std::runtime_error(std::string(kProofRecordName) + ", line " +
                               std::to_string(lineNumber) + ": cannot read it");
    };
    auto number = [&](const std::string& field) -> long long {
      const auto value = parseWholeNumber(field, std::numeric_limits<long long>::min(),
                                          std::numeric_limits<long long>::max());
      // fail() throws, so the dereference below is not reached without a value.
      if (!value) fail();
      return *value;
    };
    if (f[0] == "tests" && f.size() == 2) {
      const long long tests = number(f[1]);
      // Checked before the lists are sized, so a damaged count cannot ask for a negative or huge
      // length.
      if (tests < 0 || tests > 100000) fail();
      record.coverage.assign(tests, std::nullopt);
      record.features.assign(tests, TestFeatures());
    } else if (f[0] == "group" && f.size() == 4) {
      record.groups.push_back(
          {f[1], static_cast<int>(number(f[2])), static_cast<int>(number(f[3]))});
    } else if (f[0] == "mutated-tests") {
      for (size_t i = 1; i < f.size(); ++i)
        record.validator.mutatedTests.push_back(static_cast<int>(number(f[i])));
    } else if (f[0] == "coverage" && f.size() == 7) {
      const long long t = number(f[1]);
      // Tests are numbered from 1 and stored from 0: with 28 tests, 28 goes to slot 27 and 29 is
      // refused. Before a tests line the size is 0, so every number is refused.
      if (t < 1 || t > static_cast<long long>(record.coverage.size())) fail();
      auto& coverage = record.coverage[t - 1];
      // The first coverage line of a test makes its list; later ones add to it in file order.
      if (!coverage) coverage.emplace();
      coverage->push_back({f[2], number(f[3]), number(f[4]), number(f[5]), number(f[6])});
    } else if ((f[0] == "features" && f.size() == 7) ||
               ((f[0] == "lengths" || f[0] == "depths") && f.size() >= 2)) {
      const long long t = number(f[1]);
      if (t < 1 || t > static_cast<long long>(record.features.size())) fail();
      TestFeatures& features = record.features[t - 1];
      if (f[0] == "features") {
        features.n = static_cast<int>(number(f[2]));
        features.deepestNesting = static_cast<int>(number(f[3]));
        features.withoutContainer = static_cast<int>(number(f[4]));
        features.wrongClaims = static_cast<int>(number(f[5]));
        features.depthBinWidth = static_cast<int>(number(f[6]));
      } else {
        auto& counts = f[0] == "lengths" ? features.lengthCounts : features.depthCounts;
        // Fields 0 and 1 are the kind and the test, so the bins start at field 2.
        for (size_t i = 2; i < f.size(); ++i) counts.push_back(number(f[i]));
      }
    } else if (f[0] == "bad-file" && f.size() == 7) {
      // Any last word other than held is read as a failure.
      record.validator.verdicts.push_back({f[1], f[2], f[3], f[4], f[5], f[6] == "held"});
    } else {
      fail();
    }
  }
  return record;
}

// A missing file is an ordinary answer, nullopt, while a file that is there but does not parse
// ends in an exception.
std::optional<ProofRecord> loadProofRecord(const std::filesystem::path& problemDir) {
  const std::filesystem::path file = problemDir / kProofRecordName;
  if (!std::filesystem::exists(file)) return std::nullopt;
  return proofRecordFromText(readFileText(file));
}
