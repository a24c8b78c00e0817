/*
 * Writes one card per test of the record: number, group, picture and four counts. The record
 * supplies the numbers, and the files in testsDir are opened only for tests small enough to be
 * drawn segment by segment.
 */
#include "test_cards.h"

#include <stdexcept>

#include "file_text.h"
#include "markup.h"
#include "test_files.h"
#include "test_pictures.h"

namespace fs = std::filesystem;

namespace {

// Both ends belong to a group: with ranges 1 to 3 and 4 to 9, test 4 is in the second. Should
// ranges overlap, the first one wins. A test in none gets an empty name, and its card then shows
// no brackets.
std::string groupOf(const ProofRecord& record, int test) {
  for (const NamedRange& g : record.groups)
    if (test >= g.first && test <= g.last) return g.name;
  return "";
}

std::string pictureOf(const TestFeatures& f, int test, const fs::path& testsDir) {
  // A test with too many segments, or one whose recorded n is 0, is drawn from the recorded counts
  // without reading its files.
  if (f.n < 1 || f.n > kMostDrawnSegments) return distributionsSvg(f);
  try {
    return nestedBarsSvg(readTestShape(readFileText(testsDir / testFileName(test, ".dat")),
                                       readFileText(testsDir / testFileName(test, ".ans"))));
  } catch (const std::exception& e) {
    // The messages of readTestShape do not say which test they are about, so the number is added
    // here.
    throw std::runtime_error("test " + std::to_string(test) + ": " + e.what());
  }
}

std::string feature(const std::string& name, long long value) {
  return "<dt>" + htmlText(name) + "</dt><dd>" + std::to_string(value) + "</dd>";
}

}  // namespace

std::string testCards(const ProofRecord& record, const fs::path& testsDir) {
  std::string html =
      "<p>Up to " + std::to_string(kMostDrawnSegments) +
      " segments a test is drawn: a bar per segment in the row of its nesting depth (the "
      "outermost at the top), so that a segment's containers are the bars above it; the "
      "segments' ends in order along the width, evenly spaced; orange where the claimed answer "
      "is wrong. Larger tests show how their segments spread over lengths and depths.</p>\n"
      "<div class=\"tests\">\n";
  for (size_t t = 0; t < record.features.size(); ++t) {
    const int test = static_cast<int>(t) + 1;
    const TestFeatures& f = record.features[t];
    const std::string group = groupOf(record, test);
    html += "<figure class=\"test\" id=\"test-" + std::to_string(test) + "\"><figcaption>Test " +
            std::to_string(test) + (group.empty() ? "" : " (" + htmlText(group) + ")") +
            "</figcaption>\n" + pictureOf(f, test, testsDir) + "<dl class=\"features\">" +
            feature("n", f.n) + feature("deepest nesting", f.deepestNesting) +
            feature("segments with no container", f.withoutContainer) +
            feature("claimed answers that are wrong", f.wrongClaims) + "</dl></figure>\n";
  }
  return html + "</div>\n";
}
