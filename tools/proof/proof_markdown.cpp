#include "proof_markdown.h"

#include "visible_text.h"

namespace {

// A table cell: every byte visible, no '|' to end the cell early.
std::string cell(const std::string& text) {
  std::string out;
  for (char c : escaped(text)) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

std::string code(const std::string& text) {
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

}  // namespace

std::string proofMarkdown(const ProofRecord& record) {
  return validatorSection(record.validator);
}
