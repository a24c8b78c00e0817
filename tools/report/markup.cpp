/*
 * Builds HTML from plain strings; list items are escaped here, while table cells are taken as
 * finished HTML, so callers escape those first.
 */
#include "markup.h"

#include <cstdio>

#include "char_escapes.h"
#include "visible_text.h"

std::string markupEscaped(const std::string& text) {
  return withEscapes(text, {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}});
}

// The inner step leaves only printable ASCII, so a byte that is not valid UTF-8 cannot reach the
// page.
std::string htmlText(const std::string& text) {
  return markupEscaped(escaped(text));
}

std::string fixedPoint(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string htmlTable(const std::vector<std::vector<std::string>>& rows) {
  std::string html = "<table>\n";
  for (size_t r = 0; r < rows.size(); ++r) {
    const char* cell = r == 0 ? "th" : "td";
    html += r == 0 ? "<thead><tr>" : "<tr>";
    for (const std::string& content : rows[r])
      html += std::string("<") + cell + ">" + content + "</" + cell + ">";
    // The header row also opens the table body, which is why the closing tag below depends on
    // there being a row.
    html += r == 0 ? "</tr></thead>\n<tbody>\n" : "</tr>\n";
  }
  return html + (rows.empty() ? "" : "</tbody>\n") + "</table>\n";
}

std::vector<std::string> htmlTexts(const std::vector<std::string>& texts) {
  std::vector<std::string> html;
  for (const std::string& text : texts) html.push_back(htmlText(text));
  return html;
}

std::string htmlList(const std::vector<std::string>& texts) {
  std::string html = "<ul>\n";
  for (const std::string& text : texts) html += "<li>" + htmlText(text) + "</li>\n";
  return html + "</ul>\n";
}
