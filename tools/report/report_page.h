// report.html: one page that shows what report.md says and more, with
// everything in it (styles and pictures inline, nothing fetched, no script).
#pragma once

#include <string>
#include <vector>

// A part of the page with its own heading and a place in the page's index.
struct ReportSection {
  std::string id;     // the anchor: letters, digits and '-'
  std::string title;  // plain text
  std::string body;   // HTML
};

// The whole page: `heading` (plain text), an index of the sections, the
// sections in order.
std::string reportPage(const std::string& heading, const std::vector<ReportSection>& sections);
