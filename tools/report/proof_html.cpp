/*
 * Turns the record into three report sections: the verdicts on bad files, the coverage of bounds
 * and the cards of the tests. The first two are built from the record alone; the cards may also
 * read test files, so an unreadable test stops the whole set. Bodies are finished HTML, so every
 * text from the record is escaped while they are put together.
 */
#include "proof_html.h"

#include "markup.h"
#include "test_cards.h"

namespace {

std::string code(const std::string& text) {
  return "<code>" + htmlText(text) + "</code>";
}

ReportSection validatorSection(const ValidatorTrial& trial) {
  std::vector<std::vector<std::string>> rows{
      htmlTexts({"file", "what is wrong", "the line it must get", "verdict"})};
  for (const BadFileVerdict& v : trial.verdicts)
    rows.push_back({htmlText(v.origin), htmlText(v.description), code(v.expected),
                    v.held ? std::string("<span class=\"ok\">held</span>")
                           : "<span class=\"bad\">FAILED</span>: printed " + code(v.printed) +
                                 " (" + htmlText(v.ending) + ")"});
  // A long list that holds is there to look up, not to read.
  const bool failed = trial.failures() != 0;
  return {"validator", "The validator on bad files",
          "<p" + std::string(failed ? " class=\"bad\"" : "") + ">" + htmlText(trial.summary()) +
              ".</p>\n<details" + (failed ? " open" : "") +
              "><summary>every file and its verdict</summary>\n" + htmlTable(rows) +
              "</details>\n"};
}

ReportSection coverageSection(const std::vector<CoverageGroup>& groups) {
  ReportSection section{"coverage", "Bound coverage", ""};
  // coverageGroups() puts the group over every test last, and the verdict on missing bounds below
  // is taken from it. The list must not be empty, since back() would then be undefined.
  const CoverageGroup& all = groups.back();
  if (all.labels.empty()) {
    section.body =
        "<p>The validator recorded no coverage (it does not write it when asked with "
        "<code>--coverage FILE</code>).</p>\n";
    return section;
  }
  auto rows = coverageRows(groups);
  std::vector<std::vector<std::string>> cells{htmlTexts(rows[0])};
  // Row 0 is the header and the first column is left plain; the other cells get a colour by
  // whether their text begins with "reached". If coverageRows changed that word, every cell would
  // show as a miss.
  for (size_t r = 1; r < rows.size(); ++r) {
    cells.push_back({htmlText(rows[r][0])});
    for (size_t c = 1; c < rows[r].size(); ++c)
      cells.back().push_back("<span class=\"" +
                             std::string(rows[r][c].rfind("reached", 0) == 0 ? "ok" : "miss") +
                             "\">" + htmlText(rows[r][c]) + "</span>");
  }
  const std::string missing = missingBounds(all);
  section.body =
      "<p>Each number of a test is read with a range, and each bound is one end of it. A cell "
      "says whether the group's tests read that end (\"reached\"), or gives the value they came "
      "closest with.</p>\n" +
      htmlTable(cells) +
      (missing.empty() ? "<p>Every bound is reached.</p>\n"
                       : "<p>Not reached: " + htmlText(missing) + ".</p>\n");
  if (!all.unrecorded.empty())
    section.body +=
        "<p>" + std::to_string(all.unrecorded.size()) + " tests have no coverage recorded.</p>\n";
  return section;
}

}  // namespace

std::vector<ReportSection> proofSections(const ProofRecord& record,
                                         const std::filesystem::path& testsDir) {
  return {validatorSection(record.validator),
          coverageSection(record.coverageGroups()),
          {"tests", "The tests", testCards(record, testsDir)}};
}
