// Making a failing stress test small: segments removed, claimed answers
// that do not matter set to the jury's, coordinates packed, for as long as
// the test still fails. Every step keeps the test valid: segments distinct,
// answers renumbered to follow their segments, the jury's answers swept again.
#pragma once

#include <functional>
#include <vector>

#include "stress_case.h"

// Whether a changed test still fails the way the original did.
using StillFails = std::function<bool(const StressCase&)>;

// `test` without the segments at the positions `removed` (ascending). The
// others keep their order; a claimed answer naming a removed segment becomes
// the jury's answer of its segment.
StressCase withoutSegments(const StressCase& test, const std::vector<int>& removed);

// Every end replaced by its rank among the test's distinct ends, from 1:
// containment, shared ends and touching stay as they were.
StressCase withPackedCoordinates(const StressCase& test);

// The smallest test reached from `test` (which fails) by the steps above,
// each kept only when `stillFails` says so; at least one segment stays.
StressCase shrinkCase(StressCase test, const StillFails& stillFails);
