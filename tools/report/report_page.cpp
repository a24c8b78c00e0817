/*
 * Puts finished sections into one page: a head with policy and style, an index of links, then the
 * bodies in the same order. Both loops use a section's id, once as link and once as anchor, so ids
 * must differ between sections. The heading and titles are escaped here, but bodies go in as they
 * are.
 */
#include "report_page.h"

#include "markup.h"

namespace {

// The page allows itself nothing from outside: no script, no file, no font;
// only its own inline styles. A browser that finds anything else refuses it.
constexpr const char kPolicy[] = "default-src 'none'; style-src 'unsafe-inline'";

// Class names such as ok, bad, miss and tests are also written by the section and card writers, so
// a rename has to be made in both places. The literal ends at the first closing parenthesis
// followed by a double quote, so no rule may contain that pair.
constexpr const char kStyle[] =
    R"(body{font:14px/1.45 sans-serif;color:#222;margin:0 auto;max-width:1200px;padding:0 16px 40px}
h1{font-size:22px;margin:18px 0 6px}h2{font-size:18px;margin:28px 0 8px;border-bottom:1px solid #ccc}
nav a{margin-right:14px}
table{border-collapse:collapse;margin:8px 0}th,td{border:1px solid #ccc;padding:2px 8px;text-align:left;vertical-align:top}
th{background:#f0f0f0}tbody tr:nth-child(even){background:#fafafa}
code{font-family:monospace;background:#f4f4f4;padding:0 2px}
.bad{color:#b00020;font-weight:bold}.miss{color:#9a5b00}.ok{color:#196b24}
.tests{display:grid;grid-template-columns:repeat(auto-fill,minmax(380px,1fr));gap:12px}
figure.test{margin:0;border:1px solid #ccc;border-radius:4px;padding:8px}
figure.test figcaption{font-weight:bold;margin-bottom:4px}
dl.features{display:grid;grid-template-columns:max-content max-content;gap:0 12px;margin:6px 0 0}dl.features dd{margin:0}
svg.picture text{font:10px sans-serif;fill:#333}
.bar{fill:#4a7fb5;fill-opacity:.55;stroke:#2b4f75;stroke-width:.5}
.bar.wrong{fill:#e0762b;stroke:#8a3d0c}
.bin{fill:#4a7fb5}.axis{stroke:#888}
)";

}  // namespace

std::string reportPage(const std::string& heading, const std::vector<ReportSection>& sections) {
  // The policy stands ahead of the style and the body, since a policy in a meta element does not
  // govern what comes before it.
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
      markupEscaped(kPolicy) +
      "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      htmlText(heading) + "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n<h1>" +
      htmlText(heading) + "</h1>\n<nav>";
  for (const ReportSection& s : sections)
    html += "<a href=\"#" + markupEscaped(s.id) + "\">" + htmlText(s.title) + "</a>";
  html += "</nav>\n";
  for (const ReportSection& s : sections)
    html += "<section id=\"" + markupEscaped(s.id) + "\">\n<h2>" + htmlText(s.title) + "</h2>\n" +
            s.body + "</section>\n";
  return html + "</body>\n</html>\n";
}
