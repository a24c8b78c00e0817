// Bad files made from a good test by the format's rules, each with the
// verdict line the validator must give it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "number_lines.h"
#include "spliced_bytes.h"

// Its bytes point into the test's: a mutation is written out while the
// TestMutations it came from lives.
struct Mutation {
  std::string description;  // "segment 1 with l = r"
  SplicedBytes bytes;       // the whole mutated file, pieces of the test and new text
  std::string expected;     // the validator's verdict line, without its line end
};

struct TestLines;

// A change of a test's bytes, and the verdict line it must get.
struct ByteChange {
  std::string description;
  std::function<SplicedBytes(std::string_view test)> apply;
  std::string expected;
};

// A change of a test's numbers; the format's rules tell the verdict line.
struct NumberChange {
  std::string description;
  std::function<void(TestLines&)> apply;
};

// The mutations of one admitted test, each made on demand: a large test's
// mutations take some room and time, and can be made in parallel.
class TestMutations {
 public:
  // Throws std::runtime_error when `test` is not a test in the plain form
  // (numbers, single blanks, CR LF), which no admitted test can be.
  explicit TestMutations(std::string test);

  size_t size() const;
  // Mutation k, for k below size(); safe to call from several threads.
  Mutation make(size_t k) const;

 private:
  NumberLines lines_;
  std::vector<ByteChange> bytes_;
  std::vector<NumberChange> numbers_;
};
