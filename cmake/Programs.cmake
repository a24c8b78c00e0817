# quelmar_program(NAME SOURCES src... [LIBS lib...])
# One console program of the package, built into bin/.
function(quelmar_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
