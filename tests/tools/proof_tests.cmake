# What proves the tests: the validator's bad files and the bounds the tests reach.
quelmar_test(proof_test
  SOURCES proof_coverage_test.cpp proof_features_test.cpp proof_mutations_test.cpp
          proof_prepare_test.cpp
  LIBS proof_core
  DEPENDS validator prepare_package sol_sweep)
