# The setter's workbench: the stress runs' pieces in-process.
quelmar_test(workbench_pieces_test
  SOURCES workbench_stress_pieces_test.cpp
  LIBS workbench_core)
