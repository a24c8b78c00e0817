# report.html: its pieces in-process, and the page of a small plan rendered
# by headless Chromium.
quelmar_test(report_page_test SOURCES report_page_test.cpp LIBS report_core)
quelmar_test(report_browser_test
  SOURCES report_browser_test.cpp
  DEPENDS prepare_package judge_solutions gen validator sol_sweep judge_standin_solution
          judge_standin_valuer)
