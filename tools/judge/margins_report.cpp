/*
 * Turns measured time margins into a table with notes below it, in three forms: terminal text,
 * Markdown and HTML. marginRows builds the table's cells and marginNotes the sentences with their
 * runs, both as plain text, and each public function only lays these out in its own markup. A
 * change of wording or of a column therefore reaches all three forms at once. Nothing is kept
 * between calls.
 */
#include "margins_report.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "judge_report.h"
#include "markup.h"
#include "text_columns.h"

namespace {

// Rounds to a whole percent, so 0.984 gives "98%"; a run past the limit gives more than 100, as
// 2.004 gives "200%".
std::string percentOfLimit(double ratio) {
  return std::to_string(std::lround(100 * ratio)) + "%";
}

// A run that reached the cap was not timed to its end, so both figures become lower bounds: 3000
// ms on test 29 at ratio 3 reads ">= 3000 ms, test 29 (>= 300%)".
std::string marginCell(const TimeMargin& m) {
  const std::string atLeast = m.atCap ? ">= " : "";
  return atLeast + std::to_string(m.cpuMillis) + " ms, test " + std::to_string(m.test) + " (" +
         atLeast + percentOfLimit(m.ratio) + ")" + (m.nearLimit ? " NEAR" : "");
}

// A row per solution, a column per duty.
std::vector<TableRow> marginRows(const TimeMargins& t) {
  std::vector<TableRow> rows{{"solution", dutyName(TimeDuty::Finish), dutyName(TimeDuty::RunOut),
                              dutyName(TimeDuty::Either)}};
  for (const TimeMargin& m : t.margins) {
    // A new row starts when the name changes, so the margins of one solution must stand next to
    // each other. Duties it has no margin for keep their "-".
    if (rows.back()[0] != m.solution) rows.push_back({m.solution, "-", "-", "-"});
    // The duty's numeric value picks the column, so TimeDuty's order must match the header above:
    // Finish 0, RunOut 1, Either 2.
    rows.back()[1 + static_cast<int>(m.duty)] = marginCell(m);
  }
  return rows;
}

// `limitMillis` is only printed; each ratio must already have been taken against that same limit.
std::vector<std::string> nearLines(const std::vector<TimeMargin>& margins, long limitMillis) {
  std::vector<std::string> lines;
  for (const TimeMargin& m : margins)
    if (m.nearLimit)
      lines.push_back(m.solution + ", " + m.group + ", test " + std::to_string(m.test) + ": " +
                      std::to_string(m.cpuMillis) + " ms, " + percentOfLimit(m.ratio) + " of " +
                      std::to_string(limitMillis) + " ms (" + dutyName(m.duty) + ")");
  return lines;
}

// A sentence of the notes with the runs it lists; `apart` when a blank line
// comes before it.
struct Note {
  std::string sentence;
  std::vector<std::string> runs;
  bool apart = true;
};

// What follows the table: the runs near the limit, the suggested limit and
// the runs that would be near that one.
std::vector<Note> marginNotes(const TimeMargins& t) {
  char factor[16];
  // "%g" drops trailing zeros, giving "1.5" where std::to_string would give "1.500000".
  std::snprintf(factor, sizeof factor, "%g", kFlipFactor);
  std::vector<Note> notes;
  const auto near = nearLines(t.margins, t.limitMillis);
  notes.push_back(
      near.empty()
          ? Note{"No verdict is within a factor of " + std::string(factor) + " of the limit.", {}}
          : Note{"Within a factor of " + std::string(factor) +
                     " of the limit, where a verdict may change from run to "
                     "run:",
                 near});
  const LimitSuggestion& s = t.suggestion;
  // Zero means that there is no suggestion; `reason` then says why, and there is no second limit
  // to list runs for.
  if (s.millis == 0) {
    notes.push_back({"No time limit to suggest: " + s.reason + ".", {}});
    return notes;
  }
  notes.push_back(
      {"Suggested time limit: " + std::to_string(s.millis) + " ms (" + s.reason + ").", {}});
  // With the suggestion equal to the present limit, the list below would only repeat the first
  // note.
  if (s.millis == t.limitMillis) return notes;
  const auto nearSuggestion = nearLines(t.nearSuggestion, s.millis);
  const std::string at = "At " + std::to_string(s.millis) + " ms ";
  notes.push_back(
      {at + (nearSuggestion.empty() ? "no verdict would be near it." : "these would be near it:"),
       nearSuggestion, false});
  return notes;
}

// The empty line before a note also ends the Markdown table above it; without it the sentence
// would be read as one more row.
std::string notesText(const std::vector<Note>& notes, const std::string& bullet) {
  std::string text;
  for (const Note& n : notes) {
    text += (n.apart ? "\n" : "") + n.sentence + "\n";
    for (const std::string& run : n.runs) text += bullet + run + "\n";
  }
  return text;
}

std::string marginsHeading(const TimeMargins& t) {
  return "Time margins against the limit of " + std::to_string(t.limitMillis) +
         " ms (CPU time; runs measured up to " + std::to_string(t.capMillis) + " ms)";
}

const char kMarginsIntro[] =
    "For each solution, the test nearest to changing its verdict: the slowest it must finish in "
    "time, the fastest it ran out of time on where it must, and the one nearest to the limit "
    "where either is permitted.";

}  // namespace

std::string marginsText(const TimeMargins& margins) {
  return marginsHeading(margins) + ":\n" + alignedColumns(marginRows(margins)) +
         notesText(marginNotes(margins), "  ");
}

std::string marginsMarkdown(const TimeMargins& margins) {
  return "\n## " + marginsHeading(margins) + "\n\n" + kMarginsIntro + "\n\n" +
         markdownTable(marginRows(margins)) + notesText(marginNotes(margins), "- ");
}

// Each note becomes a paragraph of its own, so `apart` plays no part here.
ReportSection marginsSection(const TimeMargins& margins) {
  std::vector<std::vector<std::string>> cells;
  for (const TableRow& row : marginRows(margins)) cells.push_back(htmlTexts(row));
  std::string body = "<p>" + htmlText(kMarginsIntro) + "</p>\n" + htmlTable(cells);
  for (const Note& n : marginNotes(margins))
    body += "<p>" + htmlText(n.sentence) + "</p>\n" + (n.runs.empty() ? "" : htmlList(n.runs));
  return {"time-margins", marginsHeading(margins), body};
}
