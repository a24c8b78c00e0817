/*
 * Builds SVG as plain text: small helpers each return one element, and the two public functions
 * string them together between svgOpen and a closing tag they add themselves. nestedBarsSvg works
 * on the raw segments and reads their depths and wrong-claim flags by the same index, so those
 * lists must run parallel. distributionsSvg needs only bin counts made beforehand and puts two
 * histograms side by side. Both keep to the width kWidth; the shapes carry class names and titles
 * but no colours, which are left to the style of the page.
 */
#include "test_pictures.h"

#include <algorithm>
#include <functional>

#include "markup.h"

namespace {

constexpr double kWidth = 360;

// Leaves the element open: the caller appends the shapes and then the closing tag. The viewBox
// repeats the width and height, so one unit of the coordinates used below is one pixel at the
// picture's own size.
std::string svgOpen(double height, const std::string& label) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"picture\" width=\"" +
         fixedPoint(kWidth) + "\" height=\"" + fixedPoint(height) + "\" viewBox=\"0 0 " +
         fixedPoint(kWidth) + " " + fixedPoint(height) + "\" role=\"img\" aria-label=\"" +
         markupEscaped(label) + "\">\n";
}

std::string text(double x, double y, const std::string& anchor, const std::string& content) {
  return "<text x=\"" + fixedPoint(x) + "\" y=\"" + fixedPoint(y) + "\" text-anchor=\"" + anchor +
         "\">" + markupEscaped(content) + "</text>\n";
}

// The title child is what a browser shows when the pointer rests on the bar. `cssClass` goes in
// unescaped, so pass fixed class names only.
std::string rect(double x, double y, double w, double h, const std::string& cssClass,
                 const std::string& title) {
  return "<rect x=\"" + fixedPoint(x) + "\" y=\"" + fixedPoint(y) + "\" width=\"" + fixedPoint(w) +
         "\" height=\"" + fixedPoint(h) + "\" class=\"" + cssClass + "\"><title>" +
         markupEscaped(title) + "</title></rect>\n";
}

// "1", "10", "100", then "10^3" and up.
std::string powerOfTen(int power) {
  if (power < 3) return power == 0 ? "1" : power == 1 ? "10" : "100";
  return "10^" + std::to_string(power);
}

// One histogram in the box from `left`, `width` wide: a bar per bin, its
// height against the fullest bin, titled by `binName`; under each bin its
// `label`, if any.
std::string histogram(const std::string& heading, const std::vector<long long>& counts, double left,
                      double width, const std::function<std::string(size_t)>& binName,
                      const std::function<std::string(size_t)>& label) {
  const double top = 30, plotH = 90;
  // At least 1, so that bins that are all zero give bars of height 0 and not a division by zero.
  // `counts` itself must not be empty, since the maximum is dereferenced.
  const long long fullest = std::max(1LL, *std::max_element(counts.begin(), counts.end()));
  const double step = width / static_cast<double>(counts.size());
  std::string svg = text(left, 14, "start", heading);
  svg += text(left, 26, "start", "fullest bin " + std::to_string(fullest));
  svg += "<line x1=\"" + fixedPoint(left) + "\" y1=\"" + fixedPoint(top + plotH) + "\" x2=\"" +
         fixedPoint(left + width) + "\" y2=\"" + fixedPoint(top + plotH) + "\" class=\"axis\"/>\n";
  for (size_t b = 0; b < counts.size(); ++b) {
    // In proportion to the fullest bin: 5 segments where the fullest has 20 give 90 * 5 / 20 =
    // 22.5.
    const double h = plotH * static_cast<double>(counts[b]) / static_cast<double>(fullest);
    const double x = left + step * static_cast<double>(b);
    // SVG's y grows downwards, so a bar starts at the axis minus its height. Half a unit stays
    // free on either side, and a bar is never narrower than 1, however many bins share the panel.
    svg += rect(x + 0.5, top + plotH - h, std::max(1.0, step - 1), h, "bin",
                binName(b) + ": " + std::to_string(counts[b]) + " segments");
    // The last bin's label ends at the panel's edge, so that a long one stays inside.
    const std::string under = label(b);
    const bool last = b + 1 == counts.size() && b > 0;
    if (!under.empty())
      svg += last ? text(left + width, top + plotH + 13, "end", under)
                  : text(x + step / 2, top + plotH + 13, "middle", under);
  }
  return svg;
}

}  // namespace

std::string nestedBarsSvg(const TestShape& shape) {
  // Must come first: the maximum depth, ends.front() and ends.back() below need at least one
  // segment.
  if (shape.segments.empty()) return svgOpen(18, "no segments") + "</svg>\n";
  std::vector<int> ends;
  for (const Segment& s : shape.segments) {
    ends.push_back(s.l);
    ends.push_back(s.r);
  }
  std::sort(ends.begin(), ends.end());
  ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
  const int rows = std::max(1, *std::max_element(shape.depth.begin(), shape.depth.end()));
  const double left = 4, plotW = kWidth - 8, top = 4;
  // Rows share 200 units but stay between 2 and 12 high: 5 rows get 12 each, 40 rows get 5, and
  // 150 rows get 2, which makes the bars' area 300 high.
  const double rowH = std::clamp(200.0 / rows, 2.0, 12.0);
  const double height = top + rowH * rows + 18;
  auto x = [&](int end) {
    // The rank of an end among the distinct ones sets its place: ends -5, 3 and 10^9 land at 4,
    // 180 and 356. The search hits exactly, as each end is in the list, and the divisor is not
    // zero because a segment with l < r brings two distinct ends.
    const auto at = std::lower_bound(ends.begin(), ends.end(), end) - ends.begin();
    return left + plotW * static_cast<double>(at) / static_cast<double>(ends.size() - 1);
  };

  std::string svg = svgOpen(height, "the segments by nesting depth");
  for (size_t i = 0; i < shape.segments.size(); ++i) {
    const Segment& s = shape.segments[i];
    const int d = shape.depth[i];
    svg += rect(x(s.l), top + rowH * (d - 1), x(s.r) - x(s.l), std::max(1.0, rowH - 1),
                shape.wrongClaim[i] ? "bar wrong" : "bar",
                "segment " + std::to_string(i + 1) + ": [" + std::to_string(s.l) + ", " +
                    std::to_string(s.r) + "], depth " + std::to_string(d) +
                    (shape.wrongClaim[i] ? ", claimed answer wrong" : ""));
  }
  svg += text(left, height - 4, "start", std::to_string(ends.front()));
  svg += text(left + plotW, height - 4, "end", std::to_string(ends.back()));
  return svg + "</svg>\n";
}

std::string distributionsSvg(const TestFeatures& f) {
  // Two panels of 165: the first spans 4 to 169, the second 191 to 356, which leaves the same
  // margin of 4 on both sides.
  const double panel = (kWidth - 30) / 2;
  std::string svg = svgOpen(150, "the segments by length and by nesting depth");
  svg += histogram(
      "length", f.lengthCounts, 4, panel,
      [](size_t b) {
        // Bin 2 reads "length [100, 10^3)". The last bin is closed and ends at twice its power,
        // where the others stop short of the next power.
        const std::string from = "length [" + powerOfTen(static_cast<int>(b)) + ", ";
        return b + 1 == kLengthBins ? from + "2*" + powerOfTen(static_cast<int>(b)) + "]"
                                    : from + powerOfTen(static_cast<int>(b) + 1) + ")";
      },
      [](size_t b) { return b % 3 == 0 ? powerOfTen(static_cast<int>(b)) : ""; });
  const int w = f.depthBinWidth;
  svg += histogram(
      "nesting depth", f.depthCounts, 26 + panel, panel,
      [&](size_t b) {
        const int first = static_cast<int>(b) * w + 1;
        // Cut at the deepest nesting: with a width of 3 and a deepest nesting of 8, bin 2 reads
        // "depth 7 to 8" and not 7 to 9.
        const int last = std::min(first + w - 1, f.deepestNesting);
        return "depth " + std::to_string(first) +
               (last == first ? "" : " to " + std::to_string(last));
      },
      [&](size_t b) {
        if (b == 0) return std::string("1");
        return b + 1 == f.depthCounts.size() ? std::to_string(f.deepestNesting) : std::string();
      });
  return svg + "</svg>\n";
}
