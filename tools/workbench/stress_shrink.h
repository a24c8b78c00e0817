// Making a failing stress test small: segments removed, claimed answers
// that do not matter set to the jury's, coordinates packed, for as long as
// the test still fails. Every step keeps the test valid: segments distinct,
// answers renumbered to follow their segments, the jury's answers swept again.
#pragma once

#include <functional>
#include <vector>

#include "test_case.h"

// Whether a changed test still fails the way the original did.
using StillFails = std::function<bool(const TestCase&)>;

// `test` without the segments at the positions `removed` (ascending). The
// others keep their order; a claimed answer naming a removed segment becomes
// the jury's answer of its segment.
TestCase withoutSegments(const TestCase& test, const std::vector<int>& removed);

// Every end replaced by its rank among the test's distinct ends, from 1:
// containment, shared ends and touching stay as they were.
TestCase withPackedCoordinates(const TestCase& test);

// The smallest test reached from `test` (which fails) by the steps above,
// each kept only when `stillFails` says so; at least one segment stays.
TestCase shrinkCase(TestCase test, const StillFails& stillFails);
