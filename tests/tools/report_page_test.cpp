// The pieces of report.html: text made safe for the page, the pictures of a
// test, and the choice of picture by the test's size.
#include <gtest/gtest.h>

#include "markup.h"
#include "report_page.h"
#include "run_program.h"
#include "test_cards.h"
#include "test_pictures.h"

namespace {

using namespace testing_support;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Four segments, then the claimed answers, then the reference ones; an answer is the number of a
// containing segment, or 0 for none. Segment 1 claims 4 where the reference has 2, which is the
// single WA among the verdicts.
const char kSample[] = "4\r\n5 6\r\n4 7\r\n5 8\r\n5 9\r\n4 0 4 0\r\n2 0 4 0\r\n";
const char kSampleVerdicts[] = "WA\nOK\nOK\nOK\n";

TEST(ReportMarkup, EveryTextIsEscapedForThePage) {
  // Markup characters become entities, while tabs, line ends and bytes such as 0xFF turn into
  // visible backslash escapes, so a stray byte in a test file can be seen on the page. Plain text
  // must come through unchanged.
  const struct {
    std::string text, html;
  } cases[] = {
      {"<a & \"b\">", "&lt;a &amp; &quot;b&quot;&gt;"},
      {"a\ttab, a line end\r\n", "a\\ttab, a line end\\r\\n"},
      {"\xFF\x1A after the end", "\\xFF\\x1A after the end"},
      {"FAIL Expected EOLN", "FAIL Expected EOLN"},
  };
  for (const auto& c : cases) EXPECT_EQ(htmlText(c.text), c.html) << c.text;

  // Title and heading must come out escaped, but the body is taken as finished HTML, so whoever
  // builds a body has to escape its text first.
  const std::string page =
      reportPage("<script>x</script>", {{"a-b", "1 < 2", "<p>the body as it is</p>\n"}});
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_FALSE(contains(page, "<script")) << page;
  EXPECT_TRUE(contains(page, "<h1>&lt;script&gt;x&lt;/script&gt;</h1>"));
  EXPECT_TRUE(contains(page, "<a href=\"#a-b\">1 &lt; 2</a>"));
  EXPECT_TRUE(contains(page,
                       "<section id=\"a-b\">\n<h2>1 &lt; 2</h2>\n<p>the body as it is</p>\n"
                       "</section>\n"));
  // Nothing from outside may load, whatever a section holds.
  EXPECT_TRUE(contains(page, "content=\"default-src 'none'; style-src 'unsafe-inline'\""));
}

// The sample: ends 4..9 evenly spaced over 352 units from x = 4; rows of 12.
TEST(TestPictures, EachSegmentIsABarInTheRowOfItsDepth) {
  // The five steps from 4 to 9 are 352 / 5 = 70.4 units each, so [5, 6] starts at 4 + 70.4 = 74.4
  // and is 70.4 wide. It lies in [5, 8], which lies in [5, 9], hence depth 3 and y = 4 + 2 * 12 =
  // 28.
  const std::string svg = nestedBarsSvg(readTestShape(kSample, kSampleVerdicts));
  EXPECT_TRUE(contains(svg,
                       "<rect x=\"74.4\" y=\"28.0\" width=\"70.4\" height=\"11.0\" class=\"bar "
                       "wrong\"><title>segment 1: [5, 6], depth 3, claimed answer wrong</title>"))
      << svg;
  EXPECT_TRUE(contains(svg,
                       "<rect x=\"4.0\" y=\"4.0\" width=\"211.2\" height=\"11.0\" "
                       "class=\"bar\"><title>segment 2: [4, 7], depth 1</title>"))
      << svg;
  EXPECT_TRUE(contains(svg,
                       "<rect x=\"74.4\" y=\"4.0\" width=\"281.6\" height=\"11.0\" "
                       "class=\"bar\"><title>segment 4: [5, 9], depth 1</title>"))
      << svg;
  EXPECT_TRUE(contains(svg, ">4</text>") && contains(svg, ">9</text>")) << svg;
}

TEST(TestPictures, LargeTestsShowABarPerBin) {
  TestFeatures f;
  f.n = 100;
  f.deepestNesting = 100;
  f.lengthCounts.assign(kLengthBins, 0);
  f.lengthCounts.back() = 100;
  // Twenty bins of width 5 cover depths 1 to 100, so the last one spans 19 * 5 + 1 = 96 to 100.
  f.depthBinWidth = 5;
  f.depthCounts.assign(20, 5);
  const std::string svg = distributionsSvg(f);
  size_t bins = 0;
  for (size_t at = 0; (at = svg.find("class=\"bin\"", at)) != std::string::npos; ++at) ++bins;
  // Empty bins count too: a single length bin holds segments here, yet each bin must have its
  // element and title.
  EXPECT_EQ(bins, static_cast<size_t>(kLengthBins) + 20);
  EXPECT_TRUE(contains(svg, "<title>length [10^9, 2*10^9]: 100 segments</title>")) << svg;
  EXPECT_TRUE(contains(svg, "<title>length [10, 100): 0 segments</title>")) << svg;
  EXPECT_TRUE(contains(svg, "<title>depth 96 to 100: 5 segments</title>")) << svg;
}

TEST(TestCards, SmallTestsAreDrawnFromTheirFilesAndLargeOnesSummarised) {
  TempDir dir;
  writeFile(dir / "001.dat", kSample);
  writeFile(dir / "001.ans", kSampleVerdicts);
  ProofRecord record;
  record.groups = {{"sample", 1, 1}, {"large", 2, 2}};
  record.features.resize(2);
  record.features[0] = featuresOf(readTestShape(kSample, kSampleVerdicts));
  // One segment past the drawing limit, and no 002 files are written, so this card can come only
  // from the recorded features.
  record.features[1].n = kMostDrawnSegments + 1;
  record.features[1].deepestNesting = 1;
  record.features[1].lengthCounts.assign(kLengthBins, 1);
  record.features[1].depthCounts = {kMostDrawnSegments + 1};

  const std::string html = testCards(record, dir.path());
  const size_t second = html.find("<figure class=\"test\" id=\"test-2\">");
  ASSERT_NE(second, std::string::npos) << html;
  const std::string first = html.substr(0, second);
  EXPECT_TRUE(contains(first, "<figcaption>Test 1 (sample)</figcaption>")) << first;
  EXPECT_TRUE(contains(first, "class=\"bar wrong\"")) << first;
  EXPECT_TRUE(contains(first, "<dt>deepest nesting</dt><dd>3</dd>")) << first;
  EXPECT_TRUE(contains(first, "<dt>segments with no container</dt><dd>2</dd>")) << first;
  EXPECT_TRUE(contains(first, "<dt>claimed answers that are wrong</dt><dd>1</dd>")) << first;
  EXPECT_TRUE(contains(html.substr(second), "class=\"bin\"")) << html;
  // The pattern leaves out the closing quote to catch both plain and wrong bars.
  EXPECT_FALSE(contains(html.substr(second), "class=\"bar")) << html;

  // A small test whose files are gone is named.
  record.features[1] = record.features[0];
  // With four segments test 2 now counts as small, so its card needs the 002 files, which do not
  // exist. ADD_FAILURE is reached only if the call throws nothing, which would otherwise pass
  // unnoticed.
  try {
    testCards(record, dir.path());
    ADD_FAILURE() << "no error for test 2";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("test 2: ", 0), 0u) << e.what();
  }
}

}  // namespace
