# The setter's workbench: the stress runs' pieces in-process, and judge and
# stress as programs on stand-in solutions.
quelmar_test(workbench_pieces_test
  SOURCES workbench_stress_pieces_test.cpp
  LIBS workbench_core)

# One stand-in source built once per kind (see its first lines).
set(workbench_standins)
foreach(kind correct wrong crash loop stdin stdout)
  set(name workbench_standin_${kind})
  judge_plain_program(${name} SOURCES standins/workbench_standin.cpp LIBS solutions_rules)
  target_compile_definitions(${name} PRIVATE STANDIN_KIND="${kind}")
  list(APPEND workbench_standins ${name})
endforeach()

# The stress runs' reference, sol_brute, runs under the address-space limit
# too: a plain build of it, under its own name in the test programs' folder.
judge_plain_program(workbench_plain_sol_brute SOURCES ${CMAKE_SOURCE_DIR}/solutions/sol_brute.cpp
                    LIBS problem)
set_target_properties(workbench_plain_sol_brute PROPERTIES OUTPUT_NAME sol_brute)

quelmar_test(workbench_programs_test
  SOURCES workbench_programs_test.cpp
  LIBS workbench_core
  DEPENDS judge stress validator valuer sol_brute workbench_plain_sol_brute ${workbench_standins})
if(QUELMAR_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 with the sanitizers warns falsely inside <regex>'s std::function.
  set_source_files_properties(workbench_programs_test.cpp
    PROPERTIES COMPILE_OPTIONS -Wno-maybe-uninitialized)
endif()
