# What proves the tests: the validator's bad files.
quelmar_test(proof_test
  SOURCES proof_mutations_test.cpp
  LIBS proof_core
  DEPENDS validator)
