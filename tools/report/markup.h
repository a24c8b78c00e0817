// The small pieces every HTML and SVG writer of the reports needs: text made
// safe to put between tags or in an attribute, and coordinates written the
// same way on every machine.
#pragma once

#include <string>
#include <vector>

// `text` with & < > and " as character references: safe as an element's
// content and inside a double-quoted attribute.
std::string markupEscaped(const std::string& text);

// Any bytes (a verdict line with a tab, a bad file's 0xFF) as visible ASCII
// (backslash escapes), then escaped for markup.
std::string htmlText(const std::string& text);

// "12.5": one decimal, the form of every coordinate of the charts.
std::string fixedPoint(double value);

// <table> with `rows[0]` as its header; every cell is HTML already.
std::string htmlTable(const std::vector<std::vector<std::string>>& rows);

// The same row with every text made HTML.
std::vector<std::string> htmlTexts(const std::vector<std::string>& texts);

// <ul> of the texts, each made HTML.
std::string htmlList(const std::vector<std::string>& texts);
