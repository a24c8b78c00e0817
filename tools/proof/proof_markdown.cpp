/*
 * Writes the proof record as Markdown: a table of the validator's verdicts on bad files, then the
 * table of bound coverage with the bounds not reached. Text from the record passes through cell or
 * code before it enters a table, so that it cannot break the row.
 */
#include "proof_markdown.h"

#include "visible_text.h"

namespace {

// A table cell: every byte visible, no '|' to end the cell early.
std::string cell(const std::string& text) {
  // The backslash is added after escaped has run, so it is not itself escaped.
  std::string out;
  for (char c : escaped(text)) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

std::string code(const std::string& text) {
  // Text holding a backtick gets a fence of two, which a single one inside cannot close; the
  // blanks keep a backtick at either edge apart from the fence.
  const std::string fence = text.find('`') == std::string::npos ? "`" : "`` ";
  return fence + cell(text) + (fence == "`" ? "`" : " ``");
}

std::string validatorSection(const ValidatorTrial& trial) {
  std::string md = "\n## The validator on bad files\n\n" + trial.summary() + ".\n\n";
  md += "| file | what is wrong | the line it must get | verdict |\n|---|---|---|---|\n";
  for (const BadFileVerdict& v : trial.verdicts)
    md += "| " + cell(v.origin) + " | " + cell(v.description) + " | " + code(v.expected) + " | " +
          (v.held ? std::string("held")
                  : "**FAILED**: printed " + code(v.printed) + " (" + cell(v.ending) + ")") +
          " |\n";
  return md;
}

std::string coverageSection(const std::vector<CoverageGroup>& groups) {
  std::string md = "\n## Bound coverage\n\n";
  // Needs at least one group, with the one over the whole set last.
  const CoverageGroup& all = groups.back();
  if (all.labels.empty())
    return md +
           "The validator recorded no coverage (it does not write it when asked with "
           "`--coverage FILE`).\n";
  md +=
      "Each number of a test is read with a range, and each bound is one end of it. A cell "
      "says whether the group's tests read that end (\"reached\"), or gives the value they "
      "came closest with.\n\n";
  const auto rows = coverageRows(groups);
  for (size_t r = 0; r < rows.size(); ++r) {
    md += "|";
    for (const std::string& text : rows[r]) md += " " + cell(text) + " |";
    md += "\n";
    // Markdown wants the separator right after the header, with as many columns.
    if (r == 0) {
      md += "|";
      for (size_t k = 0; k < rows[0].size(); ++k) md += "---|";
      md += "\n";
    }
  }
  const std::string missing = missingBounds(all);
  md += missing.empty() ? "\nEvery bound is reached.\n" : "\nNot reached: " + cell(missing) + ".\n";
  if (!all.unrecorded.empty())
    md += "\n" + std::to_string(all.unrecorded.size()) + " tests have no coverage recorded.\n";
  return md;
}

}  // namespace

std::string proofMarkdown(const ProofRecord& record) {
  return validatorSection(record.validator) + coverageSection(record.coverageGroups());
}
