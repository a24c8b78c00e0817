# The judge of every solution on every test: its pieces in-process, and the
# program on a tiny problem directory with stand-in solutions and valuer.

# The stand-ins run under the judge's address-space limit, which the
# sanitizers' shadow memory cannot live in, so they are built without them.
# judge_plain_program(NAME [SOURCES src...] [LIBS lib...]); the source is
# standins/NAME.cpp unless given.
function(judge_plain_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES standins/${name}.cpp)
  endif()
  quelmar_test_program(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  without_sanitizers(${name})
endfunction()
judge_plain_program(judge_standin_solution)
judge_plain_program(judge_standin_valuer)

quelmar_test(judge_pieces_test
  SOURCES judge_compare_test.cpp judge_expectations_test.cpp judge_invoker_test.cpp
          judge_margins_test.cpp
  LIBS judge_core
  DEPENDS judge_standin_solution)

quelmar_test(judge_solutions_test
  SOURCES judge_solutions_test.cpp
  DEPENDS judge_solutions judge_standin_solution judge_standin_valuer)
