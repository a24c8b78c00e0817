// The time margins as the judging shows them: a table of each solution's
// runs nearest to the limit, with notes below it (the runs near the limit,
// the suggested limit and the runs that would be near that one), as text,
// as a section of report.md and as a section of report.html.
#pragma once

#include <string>

#include "report_page.h"
#include "time_margins.h"

std::string marginsText(const TimeMargins& margins);
std::string marginsMarkdown(const TimeMargins& margins);
ReportSection marginsSection(const TimeMargins& margins);
