# The target "programs" builds every program of the package and nothing else
# (no tests, no benchmarks): what ./prepare needs.
add_custom_target(programs)

# quelmar_program(NAME SOURCES src... [LIBS lib...])
# One console program of the package, built into bin/ and by "programs".
function(quelmar_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  add_dependencies(programs ${name})
endfunction()
